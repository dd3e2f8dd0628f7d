#include "host/cad/CaddrawView.h"

#include "host/app/Kqapplc.h"
#include "host/nest/Unestentity.h"

#include <algorithm>

namespace pds::host {

// ---- TCADCommand ----

TCADCommand::TCADCommand(TCADView* AOwner, const TCommandParam& Param) : FView(AOwner), FParam(Param) {}

TCADCommand::~TCADCommand() = default;

QString TCADCommand::GetCommandCaption() const
{
    return QString();
}

void TCADCommand::BeginCommand()
{
    FState = TState::Running;
}

void TCADCommand::Undo() {}
void TCADCommand::Redo() {}
void TCADCommand::InternalCommit() {}

void TCADCommand::Commit()
{
    if (FView && FView->CommandManager())
        FView->CommandManager()->Commit(this);
}

void TCADCommand::Cancel()
{
    if (FView && FView->CommandManager())
        FView->CommandManager()->Cancel(this);
}

// ---- TCommandRegistry ----

bool TCommandRegistry::CallFunc(const QString& name, TCADView* view, const QString& text, int64_t& result) const
{
    // A copy: the function may register or unregister names while it runs.
    const TCADFunction func = FindFunc(name);
    if (!func)
        return false;
    result = func(view, text);
    return true;
}

TCommandRegistry& CommandRegistry()
{
    static TCommandRegistry registry;
    return registry;
}

// ---- TCADCommandManager ----

TCADCommandManager::TCADCommandManager(TCADView* view) : FView(view) {}

TCADCommandManager::~TCADCommandManager()
{
    if (FActive)
        FActive->FState = TCADCommand::TState::Cancelled;
    FActive.reset();
    FFinished.clear();
    // Newest first.
    while (!FUndone.empty())
        FUndone.erase(FUndone.begin());
    while (!FDone.empty())
        FDone.pop_back();
}

TCADCommand* TCADCommandManager::BeginCommand(const QString& name, const TCommandParam& param)
{
    const TCADCommandClass commandClass = CommandRegistry().FindCommand(name);
    if (!commandClass)
        return nullptr;
    std::unique_ptr<TCADCommand> command = commandClass(FView, param);
    if (command)
        command->FCommandName = name;
    return BeginCommand(std::move(command));
}

TCADCommand* TCADCommandManager::BeginCommand(std::unique_ptr<TCADCommand> command)
{
    if (!command)
        return nullptr;
    if (FActive)
        Cancel(FActive.get());
    TCADCommand* raw = command.get();
    FActive = std::move(command);
    raw->FState = TCADCommand::TState::Running;
    ++FBeginDepth;
    try {
        raw->BeginCommand();
    } catch (...) {
        --FBeginDepth;
        if (raw == FActive.get())
            Cancel(raw);
        if (FBeginDepth == 0)
            FFinished.clear();
        throw;
    }
    --FBeginDepth;
    const bool cancelled = raw->FState == TCADCommand::TState::Cancelled;
    if (FBeginDepth == 0)
        FFinished.clear();
    return cancelled ? nullptr : raw;
}

void TCADCommandManager::Commit(TCADCommand* command)
{
    if (!command || command != FActive.get())
        return;
    std::unique_ptr<TCADCommand> owned = std::move(FActive);
    owned->FState = TCADCommand::TState::Committed;
    auto keep = [&] {
        FUndone.clear();
        FDone.push_back(std::move(owned));
        TrimHistory();
    };
    try {
        command->InternalCommit();
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

void TCADCommandManager::Cancel(TCADCommand* command)
{
    if (!command || command != FActive.get())
        return;
    command->FState = TCADCommand::TState::Cancelled;
    std::unique_ptr<TCADCommand> owned = std::move(FActive);
    if (FBeginDepth > 0)
        FFinished.push_back(std::move(owned));
}

bool TCADCommandManager::Undo()
{
    if (FDone.empty())
        return false;
    FDone.back()->Undo();
    FUndone.push_back(std::move(FDone.back()));
    FDone.pop_back();
    return true;
}

bool TCADCommandManager::Redo()
{
    if (FUndone.empty())
        return false;
    FUndone.back()->Redo();
    FDone.push_back(std::move(FUndone.back()));
    FUndone.pop_back();
    return true;
}

QString TCADCommandManager::UndoCaption() const
{
    return FDone.empty() ? QString() : FDone.back()->GetCommandCaption();
}

QString TCADCommandManager::RedoCaption() const
{
    return FUndone.empty() ? QString() : FUndone.back()->GetCommandCaption();
}

std::vector<TCADCommand*> TCADCommandManager::History() const
{
    std::vector<TCADCommand*> done;
    for (const auto& c : FDone)
        done.push_back(c.get());
    return done;
}

void TCADCommandManager::SetHistoryLimit(int limit)
{
    FLimit = std::max(0, limit);
    TrimHistory();
}

void TCADCommandManager::ClearHistory()
{
    FUndone.clear();
    FDone.clear();
}

void TCADCommandManager::TrimHistory()
{
    if (FLimit <= 0)
        return;
    while (static_cast<int>(FDone.size() + FUndone.size()) > FLimit && !FDone.empty())
        FDone.erase(FDone.begin());
}

// ---- TCADView ----

TCADView::TCADView()
    : FDocument(std::make_unique<TCADDocument>()),
      FNestDocument(std::make_unique<TCADNestDocument>()),
      FCommandManager(std::make_unique<TCADCommandManager>(this))
{
}

TCADView::~TCADView()
{
    FCommandManager.reset();
}

void TCADView::ShowMessage(const QString& Text, bool Modal, bool Warning)
{
    FShownMessages.push_back({Text, Modal, Warning});
    AppSys().ShowMsg(Text, 0);
}

} // namespace pds::host
