/*
 * Drives the command manager of a view with scripted commands that write each step into a journal,
 * so the tests can compare the exact order of creation, begin, commit, undo and destruction. A
 * name is looked up in the global registry, whose factory builds the command; the manager then
 * begins it and keeps, cancels or destroys it by outcome. Later tests check the registry on its
 * own, the view's messages and the typed command parameter.
 */
#include "host/cad/CaddrawView.h"
#include "host/cad/Unestview.h"

#include "host/app/Kqapplc.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace pds::host;

// What the test commands did, in order.
struct TJournal {
    std::vector<std::string> Events;
    void Add(const std::string& e) { Events.push_back(e); }
};

// A command whose BeginCommand commits, cancels or throws as its parameter
// ("commit:<name>", "cancel:<name>", "throw:<name>", "stay:<name>") says.
class TScriptedCommand : public TCADNestCommand {
public:
    TScriptedCommand(TCADView* owner, const TCommandParam& param, TJournal* journal)
        : TCADNestCommand(owner, param), FJournal(journal)
    {
        const QString p = CommandParamAs<QString>(param);
        // "commit:a" splits into the action "commit" and the name "a". The name runs to the end of
        // the text, so further colons would belong to it.
        FAction = p.section(':', 0, 0);
        FName = p.section(':', 1).toStdString();
        FJournal->Add("create " + FName);
    }
    // Writes to the journal, which must therefore outlive every command that points to it.
    ~TScriptedCommand() override { FJournal->Add("destroy " + FName); }

    QString GetCommandCaption() const override { return QString::fromStdString("caption " + FName); }
    void BeginCommand() override
    {
        TCADNestCommand::BeginCommand();
        FJournal->Add("begin " + FName);
        // "stay" matches no branch, so such a command returns from its begin neither committed nor
        // cancelled and remains the active one.
        if (FAction == "commit" || FAction == "commitfail")
            Commit();
        else if (FAction == "cancel")
            Cancel();
        else if (FAction == "throw")
            throw std::runtime_error("begin failed");
    }
    void Undo() override { FJournal->Add("undo " + FName); }
    void Redo() override { FJournal->Add("redo " + FName); }

protected:
    void InternalCommit() override
    {
        // Recorded before the throw, so that a failing commit still leaves its trace in the
        // journal.
        FJournal->Add("commit " + FName);
        if (FAction == "commitfail")
            throw std::runtime_error("commit failed");
    }

private:
    TJournal* FJournal;
    QString FAction;
    std::string FName;
};

class CommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory captures this fixture while the registry lives on after it, so TearDown has
        // to unregister the name.
        CommandRegistry().RegisterCommand("Scripted", [this](TCADView* v, const TCommandParam& p) {
            return std::make_unique<TScriptedCommand>(v, p, &Journal);
        });
    }
    void TearDown() override { CommandRegistry().UnregisterCommand("Scripted"); }

    // The text is wrapped in a QString because the command reads its parameter as exactly that
    // type.
    TCADCommand* Begin(const char* param) { return View.CommandManager()->BeginCommand("Scripted", QString(param)); }
    TCADCommandManager& Manager() { return *View.CommandManager(); }

    // Must stay declared before View. Members are destroyed in reverse order, and commands still
    // in the view's history write "destroy" into the journal as they go.
    TJournal Journal;
    TCADView View;
};

TEST_F(CommandManagerTest, CommittedCommandJoinsTheHistory)
{
    // The pointer is borrowed: the history owns the command and may destroy it, for example when
    // the limit is reached.
    TCADCommand* c = Begin("commit:a");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->State(), TCADCommand::TState::Committed);
    EXPECT_EQ(c->CommandName(), "Scripted");
    EXPECT_EQ(c->View(), &View);
    EXPECT_EQ(static_cast<TCADNestCommand*>(c)->NestDocument(), View.NestDocument());
    EXPECT_EQ(Journal.Events, (std::vector<std::string>{"create a", "begin a", "commit a"}));
    EXPECT_EQ(Manager().UndoCount(), 1);
    EXPECT_EQ(Manager().UndoCaption(), "caption a");
    EXPECT_EQ(Manager().ActiveCommand(), nullptr);
}

TEST_F(CommandManagerTest, CancelledCommandIsDestroyedAfterItsBegin)
{
    EXPECT_EQ(Begin("cancel:a"), nullptr);
    // The destruction has to wait until BeginCommand has returned, because Cancel is called from
    // inside it, on the very object that is to go.
    EXPECT_EQ(Journal.Events, (std::vector<std::string>{"create a", "begin a", "destroy a"}));
    EXPECT_FALSE(Manager().CanUndo());
    // An unknown name gives null as well, so null alone does not tell a cancelled command from a
    // missing one.
    EXPECT_EQ(Manager().BeginCommand("NoSuchCommand", {}), nullptr);
}

TEST_F(CommandManagerTest, UndoAndRedoMoveCommandsAndCallThem)
{
    Begin("commit:a");
    Begin("commit:b");
    Journal.Events.clear();
    EXPECT_TRUE(Manager().Undo());
    EXPECT_TRUE(Manager().Undo());
    EXPECT_FALSE(Manager().Undo());
    // Undo went from b back to a, so a is the next to be redone.
    EXPECT_EQ(Manager().RedoCaption(), "caption a");
    EXPECT_TRUE(Manager().Redo());
    EXPECT_EQ(Journal.Events, (std::vector<std::string>{"undo b", "undo a", "redo a"}));
    EXPECT_EQ(Manager().UndoCount(), 1);
    EXPECT_EQ(Manager().RedoCount(), 1);
    // A new commit drops the undone command.
    Journal.Events.clear();
    Begin("commit:c");
    // The undone b is destroyed only after c has committed. It stayed on the redo side because the
    // single Redo above brought back just a.
    EXPECT_EQ(Journal.Events, (std::vector<std::string>{"create c", "begin c", "commit c", "destroy b"}));
    EXPECT_FALSE(Manager().CanRedo());
}

TEST_F(CommandManagerTest, HistoryLimitAndClearingDestroyCommands)
{
    Manager().SetHistoryLimit(2);
    Begin("commit:a");
    Begin("commit:b");
    Begin("commit:c");
    // The third commit exceeds the limit of 2, and the oldest command is the one to go.
    EXPECT_EQ(Journal.Events.back(), "destroy a");
    EXPECT_EQ(Manager().UndoCount(), 2);
    Journal.Events.clear();
    Manager().ClearHistory();
    EXPECT_EQ(Journal.Events.size(), 2u);
    EXPECT_EQ(Manager().UndoCount(), 0);
}

TEST_F(CommandManagerTest, ErrorsPassOnAfterTheCommandIsSettled)
{
    EXPECT_THROW(Begin("throw:a"), std::runtime_error);
    // The command is destroyed before the exception reaches the caller, and it leaves nothing to
    // undo.
    EXPECT_EQ(Journal.Events.back(), "destroy a");
    EXPECT_FALSE(Manager().CanUndo());
    // A commit that fails keeps the command, so what it did can be undone.
    EXPECT_THROW(Begin("commitfail:b"), std::runtime_error);
    EXPECT_EQ(Journal.Events.back(), "commit b");
    EXPECT_EQ(Manager().UndoCount(), 1);
}

TEST_F(CommandManagerTest, ActiveCommandIsCancelledByTheNextAndByTheManager)
{
    TCADCommand* stay = Begin("stay:a");
    ASSERT_NE(stay, nullptr);
    EXPECT_EQ(Manager().ActiveCommand(), stay);
    Begin("commit:b");
    // The next command is created first; only then is the active one cancelled and destroyed, and
    // after that the new one begins.
    EXPECT_EQ(Journal.Events, (std::vector<std::string>{"create a", "begin a", "create b", "destroy a", "begin b",
                                                        "commit b"}));
    Journal.Events.clear();
    {
        TCADView other;
        other.CommandManager()->BeginCommand("Scripted", QString("stay:x"));
        // Cancels x, so y is the one command left for the view's destructor to destroy.
        other.CommandManager()->BeginCommand("Scripted", QString("commit:y"));
        // leaving the scope destroys the history with the view
    }
    EXPECT_EQ(Journal.Events.back(), "destroy y");
}

TEST(CommandRegistry, FindsCommandsAndFunctionsByName)
{
    // A registry of its own keeps these names out of the global one.
    TCommandRegistry registry;
    registry.RegisterCommand<TCADNestCommand>("Nest");
    registry.RegisterFunc("Twice", [](TCADView*, const QString& s) -> int64_t { return s.toLongLong() * 2; });
    registry.RegisterFunc("Other", [](TCADView*, const QString&) -> int64_t { return 1; });
    EXPECT_TRUE(registry.HasCommand("Nest"));
    EXPECT_FALSE(registry.HasCommand("nest"));   // names are case-sensitive
    TCADView view;
    // FindCommand returns the factory, which is called at once; the caller owns the command it
    // makes.
    std::unique_ptr<TCADCommand> made = registry.FindCommand("Nest")(&view, {});
    EXPECT_NE(dynamic_cast<TCADNestCommand*>(made.get()), nullptr);

    int64_t result = 0;
    EXPECT_TRUE(registry.CallFunc("Twice", &view, "21", result));
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(registry.CallFunc("Missing", &view, "", result));
    // A failed call leaves the result as it was, so callers must check the returned flag.
    EXPECT_EQ(result, 42);
    registry.RegisterFunc("Twice", [](TCADView*, const QString&) -> int64_t { return -1; });
    registry.CallFunc("Twice", &view, "21", result);
    EXPECT_EQ(result, -1);
    // Registering "Twice" again replaced the function but kept its place ahead of "Other".
    EXPECT_EQ(registry.FuncNames(), (QStringList{"Twice", "Other"}));
    registry.UnregisterFunc("Twice");
    EXPECT_EQ(registry.FuncNames(), QStringList{"Other"});
    EXPECT_EQ(registry.CommandNames(), QStringList{"Nest"});
    registry.Clear();
    EXPECT_TRUE(registry.CommandNames().isEmpty());
    EXPECT_TRUE(registry.FuncNames().isEmpty());
}

TEST(CADView, ShowMessageGoesToTheHostSink)
{
    TMessageRecorder recorder;
    TCADView view;
    view.ShowMessage("Parts Sheet Not Exist!", true, false);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(recorder.Messages()[0].Text, "Parts Sheet Not Exist!");
    EXPECT_EQ(recorder.Messages()[0].Flags, 0);
    ASSERT_EQ(view.ShownMessages().size(), 1u);
    // The second argument of ShowMessage is the modal flag and the third the warning flag;
    // different values show that they are not swapped.
    EXPECT_TRUE(view.ShownMessages()[0].Modal);
    EXPECT_FALSE(view.ShownMessages()[0].Warning);
}

TEST(CommandParam, ReadsTheTypeItHolds)
{
    EXPECT_EQ(CommandParamAs<QString>(TCommandParam(QString("a.js"))), "a.js");
    EXPECT_EQ(CommandParamAs<QString>(TCommandParam(), "none"), "none");
    // A number is not converted to "42"; a parameter of another type gives an empty string.
    EXPECT_EQ(CommandParamAs<QString>(TCommandParam(42)), "");
}

} // namespace
