#include "Module/FileTransfer/View/FileTransferInputPathView.h"

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferIcon.h"
#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferIconImage.h"
#include "Module/FileTransfer/View/FileTransferLocationView.h"
#include "Module/FileTransfer/View/FileTransferPlainText.h"
#include "Module/FileTransfer/View/FileTransferShortcutMenu.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QWidgetAction>

namespace {

constexpr QSize kIconSize(18, 18);
constexpr int kIconLeft = 7;
constexpr int kPickerSide = 16;
constexpr int kPickerRight = 3;
constexpr int kCursorAreaWidth = 25;

QFont menuFont() {
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

// Sizes in points: a picture made for the screen's pixel ratio is as large as its points, not its pixels.
QPixmap fitted(const QPixmap& image) {
    const QSizeF points = image.deviceIndependentSize();
    if (image.isNull() || (points.width() <= kIconSize.width() && points.height() <= kIconSize.height()))
        return image;
    const double ratio = image.devicePixelRatio();
    QPixmap scaled = image.scaled(kIconSize * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

// A title as a menu shows it: "&" would otherwise mark a shortcut letter.
QString menuText(const std::string& title) {
    return QString::fromStdString(title).replace('&', "&&");
}

} // namespace

FileTransferInputPathView::FileTransferInputPathView(FileTransferListType listType, QWidget* parent)
    : BaseView(parent), listType_(listType) {
    setObjectName(listType == FileTransferListType::local ? "localInputPathView" : "remoteInputPathView");
    if (QPixmap folder =
            fileTransferIconImage({FileTransferIcon::Source::typeIdentifier, "public.folder"}, kIconSize.width());
        !folder.isNull())
        folderImage_ = folder;
    winfolderImage_ = assetImage("icon_file_folder");

    layer().cornerRadius = 5;
    setLayerBackgroundColor(QColor(Qt::white));
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.3f);
    setShadow(Ruvane::Shadow{shadow, QPointF(0, -0.5), 1.5});

    filePathTextField_ = new CustomCursorTextField(this);
    filePathTextField_->setAccessibleName(
        inPane(QString::fromStdString(LocalizedTable::text("FileTrans.location")), listType));
    QObject::connect(filePathTextField_, &QLineEdit::returnPressed, this, [this] { submitTypedPath(); });

    fileIconView_ = new Ruvane::ImageView(this);
    fileIconView_->setImage(folderImage_.value_or(QPixmap()));

    shortcutPathPicker_ = new Ruvane::MacButton(this);
    shortcutPathPicker_->setObjectName("shortcutPathPicker");
    shortcutPathPicker_->setAccessibleName(inPane(QStringLiteral("Locations"), listType));
    shortcutPathPicker_->setImage(assetImage("icon_file_selecte"), Ruvane::MacButtonState::normal,
                                  Ruvane::ImagePosition::imageOnly);
    shortcutPathPicker_->addTarget(this, &FileTransferInputPathView::showShortcutView);
    layoutSubviews();
}

FileTransferInputPathView::~FileTransferInputPathView() = default;

QString FileTransferInputPathView::inPane(const QString& spoken, FileTransferListType listType) {
    return QStringLiteral("%1, %2").arg(
        spoken, QString::fromStdString(LocalizedTable::text(
                    listType == FileTransferListType::local ? "FileTrans.local" : "FileTrans.remote")));
}

void FileTransferInputPathView::layoutSubviews() {
    filePathTextField_->setGeometry(rect());
    fileIconView_->setGeometry(kIconLeft, (height() - kIconSize.height()) / 2, kIconSize.width(), kIconSize.height());
    shortcutPathPicker_->setGeometry(width() - kPickerRight - kPickerSide, (height() - kPickerSide) / 2, kPickerSide,
                                     kPickerSide);
    filePathTextField_->buttonFrames = {
        QRect(0, 0, kCursorAreaWidth, height()),
        QRect(shortcutPathPicker_->x(), shortcutPathPicker_->y(), kCursorAreaWidth, height())};
    filePathTextField_->resetCursorRects();
}

void FileTransferInputPathView::updateInput(const std::string& text, const std::optional<std::string>& iconType) {
    filePathTextField_->setText(QString::fromStdString(text));
    if (iconType)
        fileIconView_->setImage(iconImage(*iconType));
    else if (listType_ == FileTransferListType::remote)
        fileIconView_->setImage(winfolderImage_);
    else
        fileIconView_->setImage(folderImage_.value_or(QPixmap()));
}

QPixmap FileTransferInputPathView::iconImage(const std::string& iconType) const {
    if (listType_ == FileTransferListType::remote)
        return fitted(fileTransferIconImage(fileTransferAssetIcon(iconType), kIconSize.width()));
    return fileTransferIconImage(fileTransferSystemIcon(iconType), kIconSize.width());
}

void FileTransferInputPathView::submitTypedPath() {
    const std::string path = filePathTextField_->text().trimmed().toStdString();
    filePathTextField_->setText(QString::fromStdString(path));
    open(path);
}

void FileTransferInputPathView::open(const std::string& path) const {
    const auto& refresh = listType_ == FileTransferListType::remote ? refreshRemoteTable : refreshLocalTable;
    if (refresh)
        refresh(path);
}

void FileTransferInputPathView::showShortcutView() {
    filePathTextField_->setFocus();
    auto model = viewModel.lock();
    if (!model)
        return;
    if (listType_ == FileTransferListType::local) {
        // The menu shows the places known now; a place found changed since shows in it once its folders answer.
        QPointer<FileTransferInputPathView> self(this);
        model->loadLocalNaviCommonPaths([self](bool changed) {
            if (self && changed && self->shortcutMenu_ && self->shortcutMenu_->isVisible())
                self->presentWithCurrentPlace();
        });
        presentWithCurrentPlace();
        return;
    }
    QPointer<FileTransferInputPathView> self(this);
    model->loadRemoteRootPath(
        [self] {
            if (self)
                self->presentWithCurrentPlace();
        },
        nullptr);
}

void FileTransferInputPathView::presentWithCurrentPlace() {
    auto model = viewModel.lock();
    if (!model)
        return;
    if (listType_ == FileTransferListType::local) {
        if (!model->currentLocalPath())
            return;
        model->localNaviDataSource = FileTransferShortcutMenu::withCurrentPlace(std::move(model->localNaviDataSource),
                                                                                *model->currentLocalPath());
    } else {
        model->remoteNaviDataSource = FileTransferShortcutMenu::withCurrentPlace(std::move(model->remoteNaviDataSource),
                                                                                 model->currentRemotePath());
    }
    presentMenu();
}

void FileTransferInputPathView::presentMenu() {
    auto model = viewModel.lock();
    if (!model)
        return;
    const bool remote = listType_ == FileTransferListType::remote;
    const auto& list = remote ? model->remoteNaviDataSource : model->localNaviDataSource;
    const std::optional<std::string> current =
        remote ? std::optional(model->currentRemotePath()) : model->currentLocalPath();
    const QFontMetricsF metrics(menuFont());
    const auto rows = FileTransferShortcutMenu::rows(
        list, current, width() - FileTransferShortcutMenu::kTitleInset, [&](std::string_view text) {
            return metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
        });

    if (shortcutMenu_)
        shortcutMenu_->deleteLater();
    auto* menu = new QMenu(this);
    shortcutMenu_ = menu;
    menu->setObjectName("shortcutMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(menuFont());
    menu->setMinimumWidth(width());
    menu->setToolTipsVisible(true);
    QAction* last = nullptr;
    using Kind = FileTransferShortcutMenu::Row::Kind;
    for (const auto& row : rows) {
        switch (row.kind) {
        case Kind::separator:
            last = menu->addSeparator();
            break;
        case Kind::locationHeader: {
            auto* header = new QWidgetAction(menu);
            auto* location = new FileTransferLocationView;
            // As wide as its title needs, so that the title is never cut.
            location->setFixedSize(location->sizeHint());
            header->setDefaultWidget(location);
            menu->addAction(header);
            last = header;
            break;
        }
        case Kind::item: {
            auto* item = menu->addAction(menuText(row.title));
            item->setData(QString::fromStdString(row.title));
            if (row.iconType)
                item->setIcon(QIcon(iconImage(*row.iconType)));
            item->setCheckable(true);
            item->setChecked(row.checked);
            QObject::connect(item, &QAction::triggered, this, [this, item] { clickItem(item); });
            last = item;
            break;
        }
        }
        if (row.toolTip && last)
            last->setToolTip(fileTransferPlainToolTip(QString::fromStdString(*row.toolTip)));
    }
    menu->popup(mapToGlobal(QPoint(0, height() + 10)));
}

void FileTransferInputPathView::clickItem(QAction* item) {
    const std::string title = item ? item->data().toString().toStdString() : std::string();
    filePathTextField_->setText(QString::fromStdString(title));
    auto model = viewModel.lock();
    if (!model)
        return;
    const auto& list =
        listType_ == FileTransferListType::remote ? model->remoteNaviDataSource : model->localNaviDataSource;
    if (const auto path = FileTransferShortcutMenu::pathForTitle(list, title))
        open(*path);
}
