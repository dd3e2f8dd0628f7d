#pragma once
// The CAD view library: the view a command runs in, the command registry
// (commands and functions by name), the command manager with its undo
// history, and the command base class.
//
// A command is made by the registry's factory with the view and a typed start
// parameter (TCommandParam: a QString file name, a pointer to a record, ...;
// empty when there is none). The manager then drives it:
//   BeginCommand -> (the command calls) Commit -> InternalCommit, the command
//   joins the undo history; or Cancel -> the command is destroyed.
// Undo and Redo move committed commands between the done and undone lists;
// a command is destroyed when it leaves the history (a new commit drops the
// undone ones, the history limit drops the oldest, ClearHistory, or the
// manager goes).
#include "host/gks/Cadgks.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pds::host {

class TCADView;
class TCADCommandManager;
class TCADNestDocument;

// The start parameter of a command: empty, or a value of the type the
// command's class reads (documented by each class).
using TCommandParam = std::any;

// The value of the parameter as T when it holds one, else `fallback`.
template <class T>
T CommandParamAs(const TCommandParam& param, T fallback = T())
{
    if (const T* value = std::any_cast<T>(&param))
        return *value;
    return fallback;
}

class TCADCommand {
public:
    enum class TState { Created, Running, Committed, Cancelled };

    TCADCommand(TCADView* AOwner, const TCommandParam& Param);
    virtual ~TCADCommand();
    TCADCommand(const TCADCommand&) = delete;
    TCADCommand& operator=(const TCADCommand&) = delete;

    // The caption the history shows for the command; the base gives "".
    virtual QString GetCommandCaption() const;
    // Starts the command; the base marks it running. A descendant runs the
    // inherited operation first and then calls Commit or Cancel (or neither,
    // for a command that stays active).
    virtual void BeginCommand();
    // Called by the history; the base does nothing.
    virtual void Undo();
    virtual void Redo();

    // Ask the manager to commit or cancel this command.
    void Commit();
    void Cancel();

    TCADView* View() const { return FView; }
    const TCommandParam& Param() const { return FParam; }
    TState State() const { return FState; }
    // The name the command was started under ("" when made directly).
    QString CommandName() const { return FCommandName; }

protected:
    // Runs while the command is committed; the base does nothing.
    virtual void InternalCommit();

    TCADView* FView;
    TCommandParam FParam;

private:
    friend class TCADCommandManager;
    TState FState = TState::Created;
    QString FCommandName;
};

// Makes a command of a registered class.
using TCADCommandClass = std::function<std::unique_ptr<TCADCommand>(TCADView* AOwner, const TCommandParam& Param)>;
// A registered function: the current view and a string in, a 64-bit result
// (for dialogs: the modal result) out.
using TCADFunction = std::function<int64_t(TCADView* View, const QString& Text)>;

// Values by name (case-sensitive), in the order the names were first set.
// Setting a name again replaces its value in place; an empty value removes
// the name.
template <class V>
class TNamedTable {
public:
    void Set(const QString& name, V value)
    {
        if (!value) {
            Erase(name);
            return;
        }
        if (auto it = Find(FEntries, name); it != FEntries.end())
            it->second = std::move(value);
        else
            FEntries.emplace_back(name, std::move(value));
    }
    void Erase(const QString& name)
    {
        if (auto it = Find(FEntries, name); it != FEntries.end())
            FEntries.erase(it);
    }
    // Empty when the name is not there.
    V Get(const QString& name) const
    {
        const auto it = Find(FEntries, name);
        return it == FEntries.end() ? V() : it->second;
    }
    bool Has(const QString& name) const { return Find(FEntries, name) != FEntries.end(); }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& e : FEntries)
            names << e.first;
        return names;
    }
    void Clear() { FEntries.clear(); }

private:
    template <class Entries>
    static auto Find(Entries& entries, const QString& name)
    {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
    }

    std::vector<std::pair<QString, V>> FEntries;
};

// Commands and functions by name (case-sensitive). Registering a name again
// replaces the earlier entry; registering an empty class or function removes
// the name.
class TCommandRegistry {
public:
    void RegisterCommand(const QString& name, TCADCommandClass commandClass) { FCommands.Set(name, std::move(commandClass)); }
    template <class T>
    void RegisterCommand(const QString& name)
    {
        RegisterCommand(name, [](TCADView* owner, const TCommandParam& param) -> std::unique_ptr<TCADCommand> {
            return std::make_unique<T>(owner, param);
        });
    }
    void UnregisterCommand(const QString& name) { FCommands.Erase(name); }
    // Empty when the name is not registered.
    TCADCommandClass FindCommand(const QString& name) const { return FCommands.Get(name); }
    bool HasCommand(const QString& name) const { return FCommands.Has(name); }

    void RegisterFunc(const QString& name, TCADFunction func) { FFuncs.Set(name, std::move(func)); }
    void UnregisterFunc(const QString& name) { FFuncs.Erase(name); }
    TCADFunction FindFunc(const QString& name) const { return FFuncs.Get(name); }
    bool HasFunc(const QString& name) const { return FFuncs.Has(name); }

    // Runs the function registered under `name`; false (result untouched)
    // when there is none.
    bool CallFunc(const QString& name, TCADView* view, const QString& text, int64_t& result) const;

    // The registered names in registration order.
    QStringList CommandNames() const { return FCommands.Names(); }
    QStringList FuncNames() const { return FFuncs.Names(); }
    // Drops every command and function (the host does this when it unloads
    // the module).
    void Clear()
    {
        FCommands.Clear();
        FFuncs.Clear();
    }

private:
    TNamedTable<TCADCommandClass> FCommands;
    TNamedTable<TCADFunction> FFuncs;
};

// The one registry of the process.
TCommandRegistry& CommandRegistry();

// Runs the commands of one view and keeps their undo history.
class TCADCommandManager {
public:
    explicit TCADCommandManager(TCADView* view);
    ~TCADCommandManager();
    TCADCommandManager(const TCADCommandManager&) = delete;
    TCADCommandManager& operator=(const TCADCommandManager&) = delete;

    // Makes the command registered under `name` with the view and `param`
    // and begins it. A command still active from before is cancelled first.
    // Returns the command when it is committed (it is then in the history) or
    // still active; null when the name is unknown or the command cancelled
    // (it is then destroyed). Whatever BeginCommand throws passes on, after
    // the command has been cancelled (or, when it had committed, kept).
    TCADCommand* BeginCommand(const QString& name, const TCommandParam& param = {});
    // The same for a command made by the caller.
    TCADCommand* BeginCommand(std::unique_ptr<TCADCommand> command);

    // Commits / cancels the active command (what TCADCommand::Commit and
    // Cancel call). Commit runs InternalCommit and moves the command into the
    // history, dropping the undone commands; when InternalCommit throws, the
    // command is kept in the history (what it did can be undone) and the
    // error passes on.
    void Commit(TCADCommand* command);
    void Cancel(TCADCommand* command);

    TCADCommand* ActiveCommand() const { return FActive.get(); }

    bool CanUndo() const { return !FDone.empty(); }
    bool CanRedo() const { return !FUndone.empty(); }
    // Undoes the last done command / redoes the last undone one; false when
    // there is none.
    bool Undo();
    bool Redo();
    int UndoCount() const { return static_cast<int>(FDone.size()); }
    int RedoCount() const { return static_cast<int>(FUndone.size()); }
    // Captions of the commands that Undo / Redo would take next ("" if none).
    QString UndoCaption() const;
    QString RedoCaption() const;
    // The done commands, oldest first.
    std::vector<TCADCommand*> History() const;

    // Most committed commands kept; older ones are destroyed. 0: no limit.
    void SetHistoryLimit(int limit);
    int HistoryLimit() const { return FLimit; }
    void ClearHistory();

private:
    void TrimHistory();

    TCADView* FView;
    std::unique_ptr<TCADCommand> FActive;
    std::vector<std::unique_ptr<TCADCommand>> FDone;
    std::vector<std::unique_ptr<TCADCommand>> FUndone;
    // Commands cancelled while their BeginCommand still runs; destroyed when it returns.
    std::vector<std::unique_ptr<TCADCommand>> FFinished;
    int FBeginDepth = 0;
    int FLimit = 100;
};

// The view: its drawing document, its nest document and its command manager.
class TCADView {
public:
    TCADView();
    ~TCADView();
    TCADView(const TCADView&) = delete;
    TCADView& operator=(const TCADView&) = delete;

    TCADDocument* Document() const { return FDocument.get(); }
    TCADNestDocument* NestDocument() const { return FNestDocument.get(); }
    TCADCommandManager* CommandManager() const { return FCommandManager.get(); }

    // The view's message box: the text goes to the host's message sink
    // (flags 0). `Modal` waits for the user, `Warning` shows a warning icon;
    // both are kept with the text in ShownMessages.
    void ShowMessage(const QString& Text, bool Modal = true, bool Warning = false);
    struct TShownMessage {
        QString Text;
        bool Modal = true;
        bool Warning = false;
    };
    // Every message shown through this view, in order.
    const std::vector<TShownMessage>& ShownMessages() const { return FShownMessages; }

private:
    // Declared so that the command manager goes first: commands refer to
    // both documents while they are destroyed.
    std::unique_ptr<TCADDocument> FDocument;
    std::unique_ptr<TCADNestDocument> FNestDocument;
    std::unique_ptr<TCADCommandManager> FCommandManager;
    std::vector<TShownMessage> FShownMessages;
};

} // namespace pds::host
