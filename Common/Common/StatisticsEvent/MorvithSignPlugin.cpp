#include "Common/Common/StatisticsEvent/MorvithSignPlugin.h"

Morvith::Request MorvithSignPlugin::prepare(Morvith::Request request, const Morvith::MorvithRequestAPI&) const {
    HTTPRequest signable;
    signable.method = HTTPMethod::post;
    signable.url = request.url;
    signable.headers = std::move(request.headers);
    signable.body = request.body;
    signable = signer_.sign(std::move(signable), request.path);
    request.headers = std::move(signable.headers);
    return request;
}
