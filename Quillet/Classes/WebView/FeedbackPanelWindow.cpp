#include "Quillet/Classes/WebView/FeedbackPanelWindow.h"

#include <QDir>
#include <QFileDialog>

namespace Quillet {

void FeedbackPanelWindow::beginOpenPanel(
    const OpenPanelOptions& options,
    std::function<void(std::optional<std::vector<std::filesystem::path>>)> completion) {
    auto* dialog = new QFileDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList patterns;
    for (const auto& type : options.allowedFileTypes)
        patterns << QStringLiteral("*.%1").arg(QString::fromStdString(type));
    if (!patterns.isEmpty())
        dialog->setNameFilter(QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    if (options.directory && QDir(QString::fromStdString(options.directory->string())).exists())
        dialog->setDirectory(QString::fromStdString(options.directory->string()));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        if (result != QDialog::Accepted) {
            completion(std::nullopt);
            return;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& file : dialog->selectedFiles())
            files.emplace_back(file.toStdString());
        completion(files);
    });
    dialog->open();
}

void FeedbackPanelWindow::beginSavePanel(const SavePanelOptions& options,
                                         std::function<void(std::optional<std::filesystem::path>)> completion) {
    auto* dialog = new QFileDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDirectory(QString::fromStdString(options.directory.string()));
    dialog->selectFile(QString::fromStdString(options.proposedName));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        const auto files = dialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty()) {
            completion(std::nullopt);
            return;
        }
        completion(std::filesystem::path(files.front().toStdString()));
    });
    dialog->open();
}

} // namespace Quillet
