/*
 * Tests how the program meets its surroundings on a Linux desktop: one running instance per user,
 * notifications between processes, and menus drawn and triggered through Qt. Sockets lie in
 * scratch folders, and both ends of each connection live in this one process. Their messages
 * arrive only while the event loop runs, so the tests wait for them with pump(). Menu tests need
 * no waiting, because signals and events sent by hand are handled before the call returns.
 */
#include "Platform/linux/DistributedNotifications_linux.h"
#include "Platform/linux/QtMenu.h"
#include "Platform/linux/SingleInstance.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Runs the Qt loop and the main queue until the condition holds; bounded, as a guard against a hang only.
bool pump(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    // The condition is checked first, so nothing is processed once it holds. Each round gives Qt
    // up to 20 ms of events and then runs the main queue, since a result may need both.
    while (!done() && guard.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        testLoop().drain();
    }
    // Asks again, so running out of time returns false and fails the caller's expectation instead
    // of hanging.
    return done();
}

TEST(SingleInstance, ALaterStartHandsReopenToTheFirstAndDoesNotRunItself) {
    ScratchFolder scratch;
    const QString path = QString::fromStdString((scratch / "Velkor.instance").string());
    SingleInstance first(path, true);
    int reopens = 0;
    first.onReopen = [&] { ++reopens; };
    ASSERT_TRUE(first.claim());

    SingleInstance second(path, true);
    // The refused claim is also what sends the reopen. The first instance hears of it only when
    // the loop runs, hence the pump below.
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(pump([&] { return reopens == 1; }));
}

TEST(SingleInstance, AStartAfterTheFirstGaveUpItsClaimRunsItself) {
    ScratchFolder scratch;
    const QString path = QString::fromStdString((scratch / "Velkor.instance").string());
    SingleInstance first(path, true);
    int reopens = 0;
    first.onReopen = [&] { ++reopens; };
    ASSERT_TRUE(first.claim());
    // The first object stays alive on purpose: giving up the claim alone must free the path,
    // without the destructor's help.
    first.release();

    SingleInstance second(path, true);
    int secondReopens = 0;
    second.onReopen = [&] { ++secondReopens; };
    EXPECT_TRUE(second.claim());
    // This third start does two jobs: its refusal shows that the second really holds the claim,
    // and its reopen is the message awaited below.
    EXPECT_FALSE(SingleInstance(path, true).claim()) << "the second start holds no claim";
    // A reopen that reached the first would have been read by the time the third start's one reaches the second.
    EXPECT_TRUE(pump([&] { return secondReopens == 1; }));
    // Checked only after the wait, because a count of 0 would prove nothing before messages had
    // time to arrive.
    EXPECT_EQ(reopens, 0);
}

TEST(SingleInstance, ASocketLeftByAProgramThatIsGoneIsTakenOver) {
    ScratchFolder scratch;
    const auto path = scratch / "Velkor.instance";
    // An empty plain file stands in for the stale socket: the path exists, but nobody answers
    // there.
    ScratchFolder::write(path, "");
    SingleInstance instance(QString::fromStdString(path.string()), true);
    EXPECT_TRUE(instance.claim());
    // Being refused shows that the takeover left a working claim at the path, not merely a true
    // result.
    EXPECT_FALSE(SingleInstance(QString::fromStdString(path.string()), true).claim());
}

// Sets a variable for the test's length, or removes it for a null value.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so it must outlive this object; the callers pass
    // string literals. The old value is copied, because setenv may invalidate what getenv
    // returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was not set before, which differs from being set to an
    // empty text, so it is removed again.
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// No runtime folder of the session, and the temporary folder's "velkor-<uid>" (and the next name) someone else's
// or open to others: the starts still meet in one private folder of this user, and only the first runs.
TEST(SingleInstance, StartsMeetInAPrivateFolderOfTheirOwnWhereTheUsualOneIsTaken) {
    ScratchFolder scratch;
    // Without a runtime folder the socket's place is looked for under TMPDIR, which the next line
    // points into the scratch folder.
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", nullptr);
    const ScopedVariable temporary("TMPDIR", scratch.path().c_str());
    const std::string usual = "velkor-" + std::to_string(::getuid());
    for (const std::string& taken : {usual, usual + "-1"}) {
        std::filesystem::create_directory(scratch / taken);
        // The mode is set in a separate step because the one used at creation is narrowed by the
        // umask. 0777 opens the folder to others, which makes it unfit even though this user owns
        // it.
        std::filesystem::permissions(scratch / taken, std::filesystem::perms(0777));
    }

    SingleInstance first("Velkor");
    ASSERT_FALSE(first.socketPath().isEmpty());
    // The name without a suffix and the one with "-1" are taken, so the search must settle on
    // "-2".
    EXPECT_EQ(std::filesystem::path(first.socketPath().toStdString()).parent_path(), scratch / (usual + "-2"));
    int reopens = 0;
    first.onReopen = [&] { ++reopens; };
    ASSERT_TRUE(first.claim());
    // Built from the bare name like the first, so it has to reach the same folder by its own
    // search. It passes over the same two taken names and finds the "-2" folder already made.
    EXPECT_FALSE(SingleInstance("Velkor").claim()) << "a second program runs beside the first";
    EXPECT_TRUE(pump([&] { return reopens == 1; }));
}

// Where no folder of this user can be had at all, no start runs unaware of the others: the claim fails.
TEST(SingleInstance, WithNoPrivateFolderToMeetInNoStartRuns) {
    ScratchFolder scratch;
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", nullptr);
    const ScopedVariable temporary("TMPDIR", scratch.path().c_str());
    const std::string usual = "velkor-" + std::to_string(::getuid());
    // Takes each name the search may try: the plain one for attempt 0, then "-1", "-2" and so on
    // up to the bound. Using the class's own constant keeps the test complete if the number of
    // attempts changes.
    for (int attempt = 0; attempt < LocalMessageServer::kPrivateFolderAttempts; ++attempt) {
        const auto taken = scratch / (attempt == 0 ? usual : usual + "-" + std::to_string(attempt));
        std::filesystem::create_directory(taken);
        // 0755 lets others only read and enter, without writing, and even that must count as not
        // private.
        std::filesystem::permissions(taken, std::filesystem::perms(0755));
    }
    SingleInstance instance("Velkor");
    // An empty path is how the object shows that it found no place to meet; claim() must then
    // refuse rather than let the program run.
    EXPECT_TRUE(instance.socketPath().isEmpty());
    EXPECT_FALSE(instance.claim());
}

TEST(DistributedNotifications, ArriveWithTheirUserInfoAndTheSendersProgram) {
    ScratchFolder scratch;
    const QString path = QString::fromStdString((scratch / "Velkor.notifications").string());
    // The first path is where a center listens and the second is where it posts. With one of them
    // left empty, each object here has a single role.
    LinuxDistributedNotificationCenter listener(path, {});
    LinuxDistributedNotificationCenter sender({}, path);
    std::vector<DistributedNotification> received;
    // The returned observation keeps the subscription alive, so it has to be held in a variable;
    // dropping it ends delivery.
    auto observation = listener.addObserver("com.tolm.updater.trackerEvent", nullptr,
                                            [&](const DistributedNotification& n) { received.push_back(n); });
    auto other =
        listener.addObserver("other", nullptr, [&](const DistributedNotification& n) { received.push_back(n); });

    ASSERT_TRUE(sender.post("com.tolm.updater.trackerEvent", R"({"eventName":"update_done"})"));
    ASSERT_TRUE(pump([&] { return !received.empty(); }));
    // Exactly one entry also shows that the observer of "other" was not called for this name.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].userInfoJSON, R"({"eventName":"update_done"})");
    ASSERT_TRUE(received[0].senderExecutable);
    // Sender and listener share this process, so the program reported for the sender must be the
    // test binary itself.
    EXPECT_EQ(*received[0].senderExecutable, std::filesystem::read_symlink("/proc/self/exe"));

    // Once the observation ends nothing more is delivered to it.
    observation.reset();
    // The ended name is posted first and "other" second. Had the first still been delivered, it
    // would have come before and stood at received[1] in place of "other".
    ASSERT_TRUE(sender.post("com.tolm.updater.trackerEvent", std::nullopt));
    ASSERT_TRUE(sender.post("other", std::nullopt));
    ASSERT_TRUE(pump([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1].name, "other");
    EXPECT_FALSE(received[1].userInfoJSON);
}

TEST(DistributedNotifications, LinesThatAreNoNotificationAreDropped) {
    for (const char* line : {"", "[]", "{}", R"({"name":3})", "not json", R"({"name":"n","userInfo":"text"})"}) {
        const auto decoded = LinuxDistributedNotificationCenter::decode(line);
        // The odd one out: it has a valid name, so the notification is kept, and only its
        // userInfo, a text where an object is expected, is left out.
        if (std::string(line) == R"({"name":"n","userInfo":"text"})") {
            ASSERT_TRUE(decoded);
            EXPECT_FALSE(decoded->userInfoJSON);
        } else {
            EXPECT_FALSE(decoded) << line;
        }
    }
    // With no path to post to, post() reports failure.
    EXPECT_FALSE(LinuxDistributedNotificationCenter({}, {}).post("n", std::nullopt));
}

TEST(QtMenuDrawing, DrawsTheDescriptionAndRebuildsItWhenItOpens) {
    auto model = std::make_shared<Menu>();
    int chosen = 0;
    MenuItem quit;
    // Qt reads a single "&" in a menu text as the mark of a mnemonic, so a literal one has to be
    // doubled when the item is drawn.
    quit.title = "Quit A&B";
    quit.keyEquivalent = "q";
    quit.modifiers = menuModifierCommand;
    quit.perform = [&](const MenuItem&) { ++chosen; };
    model->items = {quit, MenuItem::separator()};
    int refreshes = 0;
    // Appends on each call without clearing, so the number of items shows how often the model was
    // refreshed.
    model->needsUpdate = [&](Menu& menu) {
        ++refreshes;
        MenuItem extra;
        extra.title = "Extra";
        extra.checked = true;
        extra.perform = [](const MenuItem&) {};
        menu.items.push_back(extra);
    };

    QMenu menu;
    QtMenu::attach(&menu, model);
    // attach() draws the model at once, without calling needsUpdate: two items, and no "Extra"
    // yet.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), "Quit A&&B");
    EXPECT_EQ(menu.actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(menu.actions()[1]->isSeparator());

    // Emitting the signal by hand imitates the menu opening without showing a window. The model is
    // refreshed first and then drawn again, which gives three actions.
    emit menu.aboutToShow();
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_TRUE(menu.actions()[2]->isChecked());
    // The action is fetched anew, because a rebuild may have replaced the one seen before the menu
    // opened.
    menu.actions()[0]->trigger();
    EXPECT_EQ(chosen, 1);
}

TEST(QtMenuDrawing, KeyEquivalentsWorkInEveryWindow) {
    auto model = std::make_shared<Menu>();
    auto submenu = std::make_shared<Menu>();
    int settings = 0;
    MenuItem item;
    item.title = "Settings";
    item.keyEquivalent = ",";
    item.modifiers = menuModifierCommand;
    item.perform = [&](const MenuItem&) { ++settings; };
    submenu->items = {item};
    MenuItem top;
    // The item sits one level down, so the shortcut is found only if submenus are searched too.
    top.submenu = submenu;
    model->items = {top};

    QtMenuShortcuts shortcuts(model);
    QWidget window;
    // The filter sees the window's events before the window does, which is how a shortcut works
    // without a QMenu on screen.
    window.installEventFilter(&shortcuts);
    // The same key without Ctrl must do nothing; otherwise typing a comma would open the settings.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier);
    QApplication::sendEvent(&window, &other);
    EXPECT_EQ(settings, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Comma, Qt::ControlModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(settings, 1);
}

// "command" is Ctrl or Super, as it is in a control session; an item that also asks for "control" (Super there)
// takes Ctrl with Super only.
TEST(QtMenuDrawing, CommandChordsTakeCtrlOrSuper) {
    auto model = std::make_shared<Menu>();
    std::vector<std::string> chosen;
    const auto item = [&](std::string title, std::string key, unsigned modifiers) {
        MenuItem entry;
        entry.title = title;
        entry.keyEquivalent = std::move(key);
        entry.modifiers = modifiers;
        // The title is captured by value because the block outlives this call, while chosen is
        // captured by reference so that all items write to one list.
        entry.perform = [&chosen, title](const MenuItem&) { chosen.push_back(title); };
        return entry;
    };
    model->items = {item("settings", ",", menuModifierCommand), item("hide", "h", menuModifierCommand),
                    item("hideOthers", "h", menuModifierCommand | menuModifierOption),
                    item("fullScreen", "f", menuModifierCommand | menuModifierControl)};
    QtMenuShortcuts shortcuts(model);
    QWidget window;
    window.installEventFilter(&shortcuts);

    // Each row is a key press and the title it must run, with an empty text for none. Qt names the
    // Super key Meta here. Ctrl with Super and H is not listed, but the comma row shows the rule:
    // an item asking only for "command" refuses both keys together.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* runs;
    } cases[] = {
        {Qt::Key_Comma, Qt::ControlModifier, "settings"},
        {Qt::Key_Comma, Qt::MetaModifier, "settings"},
        {Qt::Key_H, Qt::MetaModifier, "hide"},
        {Qt::Key_H, Qt::MetaModifier | Qt::AltModifier, "hideOthers"},
        {Qt::Key_H, Qt::ControlModifier | Qt::AltModifier, "hideOthers"},
        {Qt::Key_F, Qt::ControlModifier | Qt::MetaModifier, "fullScreen"},
        {Qt::Key_F, Qt::MetaModifier, ""},
        {Qt::Key_Comma, Qt::ControlModifier | Qt::MetaModifier, ""},
        {Qt::Key_Comma, Qt::NoModifier, ""},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so a run left from the row before cannot make this one pass.
        chosen.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(&window, &press);
        const std::vector<std::string> expected =
            *c.runs ? std::vector<std::string>{c.runs} : std::vector<std::string>{};
        // Comparing whole lists also catches a chord that runs two items, such as "hide" together
        // with "hideOthers".
        EXPECT_EQ(chosen, expected)
            << QKeySequence(QKeyCombination(c.modifiers, Qt::Key(c.key))).toString().toStdString();
    }
}

} // namespace
