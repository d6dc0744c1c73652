// The page DevService serves as the feedback portal: a test page that can call every function of the script
// bridge and keeps what each callback was given in window.results.
namespace DevServiceFeedback {

extern const char* const kPortalPage;
const char* const kPortalPage = R"PAGE(<!DOCTYPE html>
<html>
<head><meta charset="utf-8"><title>Feedback portal</title></head>
<body>
<h1>Feedback</h1>
<p id="state">ready</p>
<button id="extraInfoButton" onclick="portalTest.extraInfo()">Client extra information</button>
<button id="uploadLogButton" onclick="portalTest.uploadLogs()">Upload logs</button>
<pre id="answers"></pre>
<script>
window.results = {};
window.cookiesAtLoad = document.cookie;
function record(name) {
  return function () {
    window.results[name] = Array.prototype.slice.call(arguments);
    // Printed as well, for whoever looks at the page.
    document.getElementById("answers").textContent += name + ": " + JSON.stringify(window.results[name]) + "\n";
  };
}
window.cb = {};
["tokenOk", "tokenErr", "logOk", "logErr", "mediaOk", "mediaErr", "chosen", "cancelled", "notImplemented",
 "extraOk", "downloadOk", "downloadErr", "downloadCancel"].forEach(function (name) {
  window.cb[name] = record("cb." + name);
});
window.onOk = record("onOk");
window.onErr = record("onErr");
function post(name, body) {
  window.webkit.messageHandlers[name].postMessage(typeof body === "string" ? body : JSON.stringify(body));
}
window.portalTest = {
  getToken: function (ok, err) { post("get_token", {on_success: ok || "cb.tokenOk", on_error: err || "cb.tokenErr"}); },
  getTokenWithObjectBody: function () {
    window.webkit.messageHandlers.get_token.postMessage({on_success: "cb.tokenOk", on_error: "cb.tokenErr"});
  },
  getTokenWithCallback: function (name) { post("get_token", {on_success: name, on_error: name}); },
  uploadLogs: function () { post("get_dv_urls", {type: "log", on_success: "cb.logOk", on_error: "cb.logErr"}); },
  uploadMedia: function (type) {
    post("get_dv_urls", {type: type || "image", on_success: "cb.mediaOk", on_error: "cb.mediaErr"});
  },
  event: function (event, params) { post("event_call_back", {event: event, event_params: params}); },
  nativePage: function () {
    post("show_native_page", {native_page_key: "device_picker", feedback_parameters: "{\"a\":1}",
      on_chosen: "cb.chosen", on_cancel: "cb.cancelled", on_not_implemented: "cb.notImplemented"});
  },
  extraInfo: function () { post("get_client_extra_info", {on_success: "cb.extraOk"}); },
  download: function (url, name) {
    post("download_file", {file_url: url, file_name: name, on_success: "cb.downloadOk", on_error: "cb.downloadErr",
      on_cancel: "cb.downloadCancel"});
  }
};
post("event_call_back", {event: "page_load_success", event_params: {page_path: location.pathname.replace(/^\/portal/, "")}});
document.getElementById("state").textContent = "loaded";
</script>
</body>
</html>
)PAGE";

} // namespace DevServiceFeedback
