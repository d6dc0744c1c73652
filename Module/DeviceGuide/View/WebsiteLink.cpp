#include "Module/DeviceGuide/View/WebsiteLink.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/UI/NSLabelClickableLinks.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"

#include <QDesktopServices>
#include <QUrl>

namespace WebsiteLink {

std::function<void(const QUrl&)>& opener() {
    static std::function<void(const QUrl&)> open = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return open;
}

QString host() {
    return QString::fromStdString(Environment::webSiteHost());
}

Ruvane::AttributedString describe(const QString& text, const QFont& font, const QColor& color) {
    Ruvane::TextAttributes base;
    base.font = font;
    base.foregroundColor = color;
    Ruvane::AttributedString described(text, base);
    const QString name = host();
    const auto at = name.isEmpty() ? -1 : text.indexOf(name);
    if (at >= 0) {
        Ruvane::TextAttributes link;
        link.foregroundColor = Colors::Brand_Brand1.color();
        link.link = Ruvane::Link{name, QString::fromStdString(Environment::webSiteURL())};
        described.addAttributes(link, int(at), int(name.size()));
    }
    return described;
}

void applyLooks(NSLabelClickableLinks& label) {
    const auto look = [](const char* color, bool underline) {
        Ruvane::TextAttributes attributes;
        attributes.foregroundColor = ColorAsset::named(color).color();
        attributes.underline = underline;
        return attributes;
    };
    label.normalLinkAttributed = look("Brand_Brand1", false);
    label.hoverLinkAttributed = look("Brand_Brand1_80", true);
    label.clickLinkAttributed = look("Brand_Brand2", true);
}

void open(const QString& clickedName) {
    if (clickedName != host())
        return;
    const QUrl url(QString::fromStdString(Environment::webSiteURL()));
    if (!url.isValid() || url.scheme() != "https")
        return;
    opener()(url);
}

} // namespace WebsiteLink
