# Settings fixed when the program is built. They land in generated/BuildSettings.h; the defaults point at DevService
# on loopback. Keys are never printed by the build.

set(VELKOR_SERVICE_BASE_URL "https://127.0.0.1:18443" CACHE STRING "Base address of the service API (HTTPS, empty path)")
set(VELKOR_SERVICE_IPV4_URL "https://127.0.0.1:18443" CACHE STRING "IPv4-only address of the same service")
set(VELKOR_REQUEST_SIGNING_KEY "DevServiceSigningKey0000" CACHE STRING "Request-signing key: 24 ASCII letters and digits")
set(VELKOR_ANALYTICS_APP_KEY "dev-analytics-key" CACHE STRING "Application key of the analytics library")
set(VELKOR_CRASH_REPORTER_DSN "" CACHE STRING "Address the crash reporter sends to; empty turns it off")
set(VELKOR_OAUTH_CLIENT_ID "velkor-desktop" CACHE STRING "OAuth client id of the Google sign-in")
set(VELKOR_OAUTH_ISSUER "https://127.0.0.1:18443/oauth" CACHE STRING "OAuth issuer of the Google sign-in")
set(VELKOR_WEBSITE_URL "https://127.0.0.1:18443" CACHE STRING "Web site of the service: agreements and help pages")
set(VELKOR_WEBSITE_HOST "velkor.app" CACHE STRING "Host name of the product web site as the texts name it")
set(VELKOR_WAKE_ON_LAN_BROADCAST "255.255.255.255" CACHE STRING "Limited-broadcast address of wake-on-LAN packets; run.sh and tests use loopback")
set(VELKOR_MESSAGE_CENTER_HOST "https://127.0.0.1:18443" CACHE STRING "Web host of the message-centre page (https, no path)")
set(VELKOR_CODE_HELP_URL "https://127.0.0.1:18443/help/device-code" CACHE STRING "Help page on where a device's code and access password are found")

foreach(url VELKOR_SERVICE_BASE_URL VELKOR_SERVICE_IPV4_URL)
  if(NOT ${url} MATCHES "^https://[^/]+$")
    message(FATAL_ERROR "${url} must be an https address without a path")
  endif()
endforeach()
if(NOT VELKOR_REQUEST_SIGNING_KEY MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "VELKOR_REQUEST_SIGNING_KEY must hold ASCII letters and digits only")
endif()
string(LENGTH "${VELKOR_REQUEST_SIGNING_KEY}" _velkor_key_length)
if(NOT _velkor_key_length EQUAL 24)
  message(FATAL_ERROR "VELKOR_REQUEST_SIGNING_KEY must be 24 characters long")
endif()

if(NOT VELKOR_WAKE_ON_LAN_BROADCAST MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "VELKOR_WAKE_ON_LAN_BROADCAST must be a dotted IPv4 address")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
