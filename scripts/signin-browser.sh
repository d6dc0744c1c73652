#!/bin/sh
# Plays the browser for the local service's sign-in: ./run.sh and the tests point BROWSER here. It asks the sign-in
# page of the local identity provider (which approves the demo user without a page) and delivers the redirect to the
# program's loopback listener. Any other address is only reported.
set -eu
url="${1:-}"
case "$url" in
  https://127.0.0.1:*/oauth/authorize\?*) ;;
  *)
    echo "signin-browser: not opening $url" >&2
    exit 0
    ;;
esac
ca=""
if [ -n "${VELKOR_CA_FILE:-}" ]; then
  ca="--cacert $VELKOR_CA_FILE"
fi
# shellcheck disable=SC2086
location=$(curl -sS $ca -o /dev/null -w '%{redirect_url}' "$url")
case "$location" in
  http://127.0.0.1:*/\?*) ;;
  *)
    echo "signin-browser: the provider did not redirect to this computer" >&2
    exit 1
    ;;
esac
curl -sS -o /dev/null "$location"
