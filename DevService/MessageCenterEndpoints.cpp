/*
 * Serves fixed HTML pages by exact path, with no state on the service's side. The main page calls
 * the program through prompt() and gathers the answers in the browser. On request it loads the
 * small frame page under the other host name, whose answer comes back by postMessage and lands
 * among the same results.
 */
#include "DevService/MessageCenterEndpoints.h"

namespace DevServiceMessageCenter {

namespace {

// keep() appends, so repeated calls under one name build up an array in order. call() sends a
// string as it is, other values as JSON, and undefined as an empty text.
const char* const kPage = R"PAGE(<!DOCTYPE html>
<html>
<head><meta charset="utf-8"><title>Message Centre</title>
<style>body{font-family:sans-serif;background:#EDEDED;margin:24px}li{margin:6px 0}pre{white-space:pre-wrap}</style>
</head>
<body>
<h2>Messages</h2>
<ul>
<li>Your device "Studio PC" was connected from a new computer.</li>
<li>Remote assistance sessions can now be started with an access code.</li>
</ul>
<pre id="answers"></pre>
<iframe id="second" style="width:1px;height:1px;border:0"></iframe>
<script>
window.results = {};
window.clientEvents = [];
function keep(name, answer) {
  (window.results[name] = window.results[name] || []).push(answer);
  document.getElementById("answers").textContent += name + ": " + answer + "\n";
  return answer;
}
// prompt(name, JSON parameters): the program answers with a JSON text, or null.
window.messageCenterTest = {
  call: function (name, params) {
    var text = params === undefined ? "" : (typeof params === "string" ? params : JSON.stringify(params));
    return keep(name, prompt(name, text));
  },
  secondOrigin: function () {
    var other = location.hostname === "localhost" ? "127.0.0.1" : "localhost";
    document.getElementById("second").src = location.protocol + "//" + other + ":" + location.port +
      "/message-center/frame";
  }
};
window.addEventListener("message", function (event) { keep("secondOrigin", event.data); });
window.ReceivedClientEvent = function () { window.clientEvents.push(Array.prototype.slice.call(arguments)); };
</script>
</body>
</html>
)PAGE";

// The parent has another origin, so this page cannot write to its window.results and posts the
// answer instead.
const char* const kFrame = R"PAGE(<!DOCTYPE html>
<html><body><script>
window.parent.postMessage(prompt("getTicket", ""), "*");
</script></body></html>
)PAGE";

} // namespace

// Every GET whose path begins with the prefix is claimed: "/message-center/missing" and even
// "/message-centers" get the 404 here. Other methods return false.
bool answer(const httplib::Request& req, const std::string& path, httplib::Response& res) {
    if (req.method != "GET" || !path.starts_with("/message-center"))
        return false;
    if (path == "/message-center" || path == "/message-center/") {
        res.status = 200;
        res.set_content(kPage, "text/html; charset=utf-8");
    } else if (path == "/message-center/accepted") {
        // A success status that is not 200.
        res.status = 202;
        res.set_content("<!DOCTYPE html><html><body><h1>Accepted</h1></body></html>", "text/html; charset=utf-8");
    } else if (path == "/message-center/frame") {
        res.status = 200;
        res.set_content(kFrame, "text/html; charset=utf-8");
    } else {
        res.status = 404;
        res.set_content("<!DOCTYPE html><html><body><h1>Not Found</h1></body></html>", "text/html; charset=utf-8");
    }
    return true;
}

} // namespace DevServiceMessageCenter
