/*
 * Connects the controls of the file transfer view to its model, and the model's change callbacks
 * back to the controls. A tap, a typed path or a clicked folder row becomes a model call; when the
 * model reports a new path, the path handlers clear that pane's selection, reset its send button
 * and count, and rewrite its path field. The callbacks hold the view through QPointer and the
 * model through a weak pointer, so a late one finds them gone and does nothing. The widgets must
 * already exist when the bind methods run, since these dereference them directly.
 */
#include "Module/FileTransfer/View/CustomCursorTextField.h"
#include "Module/FileTransfer/View/FileTransferImageButton.h"
#include "Module/FileTransfer/View/FileTransferInputPathView.h"
#include "Module/FileTransfer/View/FileTransferNavigationButton.h"
#include "Module/FileTransfer/View/FileTransferSentButton.h"
#include "Module/FileTransfer/View/FileTransferStatusList.h"
#include "Module/FileTransfer/View/FileTransferTableNavigationView.h"
#include "Module/FileTransfer/View/FileTransferTableView.h"
#include "Module/FileTransfer/View/FileTransferView.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Proto/VexoPb.h"

#include <QPointer>
#include <filesystem>

namespace {

// Runs the body with the view and its model while both live.
template <class Body> auto withView(QPointer<FileTransferView> weak, Body body) {
    // The returned callable accepts whatever arguments the signal carries and hands them to the
    // body after the view and the model. The locked pointer lasts for the whole call, so the model
    // can't be destroyed while the body runs, and the body may take plain references.
    return [weak, body](auto&&... arguments) {
        if (!weak)
            return;
        if (auto model = weak->viewModel.lock())
            body(*weak, *model, arguments...);
    };
}

// The path field's text and icon for a path: the first place with that path, else the path itself.
std::pair<std::string, std::optional<std::string>> placeOf(const std::string& path, const FileTransferViewModel* model,
                                                           FileTransferListType side) {
    // Without a model there are no places to search, so the raw path is shown with no icon. The
    // same result comes from a path that matches no place. A matching place without a name keeps
    // the path as text but still brings its icon.
    if (!model)
        return {path, std::nullopt};
    const auto& places = side == FileTransferListType::local ? model->localNaviDataSource : model->remoteNaviDataSource;
    for (const auto& place : places)
        if (place.path == path)
            return {place.name.value_or(path), place.iconType};
    return {path, std::nullopt};
}

} // namespace

// Works in two halves. Callbacks stored in the model are set only if the model is alive now, while
// those stored in the widgets are set either way and look the model up again when they fire.
void FileTransferView::bindLocalEvents() {
    localTableView->viewModel = viewModel;
    transferStatusTable->viewModel = viewModel;
    localTableNavigationView->viewModel = viewModel;
    localTableNavigationView->fileInputPathView()->viewModel = viewModel;
    QPointer<FileTransferView> weak(this);
    if (auto model = viewModel.lock()) {
        std::weak_ptr<FileTransferViewModel> held = model;
        // Captures the model weakly: the model is reachable from the view's widgets, and a strong
        // capture would let a button keep it alive.
        sentLocalFilesButton->action = [held] {
            if (auto live = held.lock())
                live->tapLocalSentButton();
        };
        // The flag says the history is empty, hence the negation: back is enabled only while there
        // is somewhere to go back to.
        model->onHistoryLocalStackChanged = [weak](bool isEmpty) {
            if (weak)
                weak->localTableNavigationView->backButton()->setEnabled(!isEmpty);
        };
        model->onCurrentLocalPathChanged = [weak](const std::string& path) {
            if (weak)
                weak->localPathChanged(path);
        };
        // The places are found off the main thread, often after the first folder was set.
        model->onLocalPlacesChanged = [weak] {
            // With no current path yet there is nothing to name, and the dereference further down
            // relies on this check.
            auto live = weak ? weak->viewModel.lock() : nullptr;
            if (!live || !live->currentLocalPath())
                return;
            auto* input = weak->localTableNavigationView->fileInputPathView();
            // What the user is typing stays; the place's name comes with the next folder opened.
            if (const auto* field = input->filePathTextField(); field->hasFocus() && field->isModified())
                return;
            // Looks up the current path again now that the places are known. A field that showed
            // the bare path because its place was not yet listed gets the place's name and icon
            // here.
            const auto [text, icon] = placeOf(*live->currentLocalPath(), live.get(), FileTransferListType::local);
            input->updateInput(text, icon);
        };
    }
    auto& bar = *localTableNavigationView;
    bar.tapBackButton = withView(weak, [](FileTransferView&, FileTransferViewModel& model) { model.goLocalBack(); });
    bar.tapRefreshButton =
        withView(weak, [](FileTransferView&, FileTransferViewModel& model) { model.refreshLocalTable(); });
    bar.tapParentDirButton =
        withView(weak, [](FileTransferView&, FileTransferViewModel& model) { model.goLocalParentDirButton(); });
    // Runs in three steps: create the folder, refresh the table, then open the new row for
    // renaming. The rename has to wait for the refresh callback, because the row for the new name
    // is not in the table before that.
    bar.tapNewFolderButton = withView(weak, [](FileTransferView&, FileTransferViewModel& model) {
        std::weak_ptr<FileTransferViewModel> held = model.shared_from_this();
        model.createLocalFolder([held](const std::optional<std::string>& name) {
            auto live = held.lock();
            if (!live)
                return;
            // The refresh runs even when no name came back; only the rename is skipped. The inner
            // callback locks the model anew, as it may have gone while the refresh was running.
            live->refreshLocalTable([held, name] {
                if (auto shown = held.lock(); shown && name)
                    shown->editLocalCell(*name);
            });
        });
    });
    // A typed path goes in with false, so it skips the folder check and the field is not
    // overwritten with the text it already holds. A clicked row passes true.
    bar.fileInputPathView()->refreshLocalTable = [weak](const std::string& path) {
        if (weak)
            weak->openLocalFolder(path, false);
    };
    localTableView->clickDirCellBlock = [weak](const FileTransferModel& row) {
        if (weak)
            weak->openLocalFolder(row.path, true);
    };
    localTableView->editEndedBlock = [weak] {
        if (weak)
            weak->focusNothing();
    };
    // The table reports its selected row count. Zero turns the send button off and hides the count
    // label, so both follow one number. The remote pane can't use the count alone, see
    // refreshRemoteSendButton.
    localTableView->selectionChangedBlock = [weak](int count) {
        if (!weak)
            return;
        weak->sentLocalFilesButton->updateState(count != 0);
        weak->updateLocalSelectedCount(count);
    };
}

// Mirrors bindLocalEvents, with one difference in the navigation taps: back, refresh and parent
// also reset the selected count at once, without waiting for the model to report a path.
void FileTransferView::bindRemoteEvents() {
    remoteTableView->viewModel = viewModel;
    remoteTableNavigationView->viewModel = viewModel;
    remoteTableNavigationView->fileInputPathView()->viewModel = viewModel;
    QPointer<FileTransferView> weak(this);
    if (auto model = viewModel.lock()) {
        std::weak_ptr<FileTransferViewModel> held = model;
        sentRemoteFilesButton->action = [held] {
            if (auto live = held.lock())
                live->tapRemoteSentButton();
        };
        model->onCurrentRemotePathChanged = [weak](const std::string& path) {
            if (weak)
                weak->remotePathChanged(path);
        };
        model->onHistoryRemoteStackChanged = [weak](bool isEmpty) {
            if (weak)
                weak->remoteTableNavigationView->backButton()->setEnabled(!isEmpty);
        };
    }
    auto& bar = *remoteTableNavigationView;
    bar.tapBackButton = withView(weak, [](FileTransferView& view, FileTransferViewModel& model) {
        model.goRemoteBack();
        view.resetSelectedCount(FileTransferListType::remote);
    });
    bar.tapRefreshButton = withView(weak, [weak](FileTransferView& view, FileTransferViewModel& model) {
        // The first callback has nothing to do. The second empties the model's remote rows and
        // reloads, so the table ends up blank instead of showing rows from the earlier listing.
        // The reload happens even if the model is gone by then.
        model.refreshRemoteTable([] {},
                                 [weak] {
                                     if (!weak)
                                         return;
                                     if (auto live = weak->viewModel.lock())
                                         live->remoteFileDataSource.clear();
                                     weak->remoteTableView->sortAndReload();
                                 });
        view.resetSelectedCount(FileTransferListType::remote);
    });
    bar.tapParentDirButton = withView(weak, [](FileTransferView& view, FileTransferViewModel& model) {
        model.goRemoteParentDirButton();
        view.resetSelectedCount(FileTransferListType::remote);
    });
    bar.tapNewFolderButton =
        withView(weak, [](FileTransferView&, FileTransferViewModel& model) { model.createRemoteFolder(); });
    bar.fileInputPathView()->refreshRemoteTable =
        withView(weak, [](FileTransferView&, FileTransferViewModel& model, const std::string& path) {
            model.getRemoteTable(path);
        });
    remoteTableView->clickDirCellBlock = [weak](const FileTransferModel& row) {
        if (weak)
            weak->openRemoteFolder(row);
    };
    remoteTableView->editEndedBlock = [weak] {
        if (weak)
            weak->focusNothing();
    };
    remoteTableView->selectionChangedBlock = [weak](int count) {
        if (!weak)
            return;
        weak->refreshRemoteSendButton();
        weak->updateRemoteSelectedCount(count);
    };
}

void FileTransferView::bindStatusListEvents() {
    QPointer<FileTransferView> weak(this);
    // Pairs each button with the action code it sends, so one loop binds them all. The code is
    // captured by value, because the loop variable is gone by the time a button is pressed.
    const std::pair<FileTransferImageButton*, StatusBarButton> buttons[] = {{startTaskButton, start},
                                                                            {stopTaskButton, stopAll},
                                                                            {cancelAllButton, cancelAll},
                                                                            {removeDoneButton, removeDone}};
    for (const auto& [button, index] : buttons)
        button->actionBlock =
            withView(weak, [index](FileTransferView&, FileTransferViewModel& model) { model.statusBarAction(index); });
    // The list decides which actions make sense and passes one flag per button. The buttons are
    // created disabled and stay so until this first runs.
    transferStatusTable->refreshButton = [weak](bool startAll, bool stop, bool cancel, bool removeDone) {
        if (!weak)
            return;
        weak->startTaskButton->setEnable(startAll);
        weak->stopTaskButton->setEnable(stop);
        weak->cancelAllButton->setEnable(cancel);
        weak->removeDoneButton->setEnable(removeDone);
    };
}

// Sending from the remote side needs a selected remote row and a local folder that has been
// listed. The selection is read from the table, not passed in, because localPathChanged also calls
// this and has no remote count to give.
void FileTransferView::refreshRemoteSendButton() {
    auto model = viewModel.lock();
    sentRemoteFilesButton->updateState(!remoteTableView->selectedRowIndexes().empty() && model &&
                                       model->localFolderListed());
}

void FileTransferView::localPathChanged(const std::string& path) {
    // Row indexes of the folder left behind would pick other files in the new one.
    localTableView->selectRowIndexes({});
    // Set directly, so the button is off whether or not clearing the selection triggers
    // selectionChangedBlock. The remote button is recomputed next because it depends on the state
    // of the local folder as well.
    sentLocalFilesButton->updateState(false);
    refreshRemoteSendButton();
    resetSelectedCount(FileTransferListType::local);
    localTableNavigationView->parentDirButton()->setEnabled(path != FileTransferViewModel::kLocalRoot);
    // Until the listing says whether the folder can be written: asking here would wait on a hung mount.
    localTableNavigationView->newFolderButton()->setEnabled(false);
    auto model = viewModel.lock();
    const auto [text, icon] = placeOf(path, model.get(), FileTransferListType::local);
    localTableNavigationView->fileInputPathView()->updateInput(text, icon);
}

void FileTransferView::remotePathChanged(const std::string& path) {
    // As on the local side, the selection must go before the new rows arrive, since it is held as
    // row indexes.
    remoteTableView->selectRowIndexes({});
    resetSelectedCount(FileTransferListType::remote);
    sentRemoteFilesButton->updateState(false);
    // At the remote root there is no parent and no folder can be created, so both buttons go off
    // together. Inside a folder both are on at once, unlike the local pane, where the new folder
    // button waits for the listing.
    const bool inside = path != FileTransferViewModel::kRemoteRoot;
    remoteTableNavigationView->parentDirButton()->setEnabled(inside);
    remoteTableNavigationView->newFolderButton()->setEnabled(inside);
    auto model = viewModel.lock();
    const auto [text, icon] = placeOf(path, model.get(), FileTransferListType::remote);
    remoteTableNavigationView->fileInputPathView()->updateInput(text, icon);
}

void FileTransferView::openLocalFolder(const std::string& path, bool fromRow) {
    auto model = viewModel.lock();
    if (!model)
        return;
    QPointer<FileTransferView> weak(this);
    // Holds copies and a weak view, because the folder check may answer after this method has
    // returned. Both the view and the model are therefore looked up again inside.
    const auto open = [weak, path, fromRow] {
        if (!weak)
            return;
        auto live = weak->viewModel.lock();
        if (!live)
            return;
        if (fromRow)
            weak->localTableNavigationView->fileInputPathView()->filePathTextField()->setText(
                QString::fromStdString(path));
        // Must come before the load. The call takes no path, so it works from whatever the model
        // holds at that moment, which has to be the folder being left.
        live->keepLocalHistoryCurrentPath();
        live->loadLocalFileListInDirectory(path, false, [weak] {
            if (weak)
                weak->localTableView->sortAndReload();
        });
    };
    if (!fromRow) {
        open();
        return;
    }
    // A row whose folder vanished, or a file, opens nothing.
    model->checkLocalFolder(path, [open](bool isFolder) {
        if (isFolder)
            open();
    });
}

// Handles a click on a remote row. A row without a type is ignored, and so is one that is neither
// a directory nor a drive, such as a file.
void FileTransferView::openRemoteFolder(const FileTransferModel& row) {
    // Drives and folders open; links to folders do not.
    if (!row.remoteType || (*row.remoteType != vexo_pb::FT_Dir && *row.remoteType != vexo_pb::FT_DirDrive))
        return;
    auto model = viewModel.lock();
    if (!model)
        return;
    // The field shows the target path straight away. When the model reports the new path,
    // remotePathChanged rewrites the field, with a place name if one matches.
    remoteTableNavigationView->fileInputPathView()->filePathTextField()->setText(QString::fromStdString(row.path));
    model->goRemoteNextDirector(row.path);
    resetSelectedCount(FileTransferListType::remote);
}
