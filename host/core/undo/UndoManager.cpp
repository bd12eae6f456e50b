// theHold and the undo stacks. The host owns every record from Put on and destroys each
// exactly once: on cancel, when a new entry cuts off the redo history, when the depth
// limit drops the oldest entry, on Clear and on scene reset. Records are destroyed from
// the newest to the oldest, mirroring how they were undone.
#include "undo/UndoImpl.h"

#include <utility>

Hold theHold;

namespace hostcore {

namespace {

// Holds stay usable while a record's destructor or undo runs (they may put or begin).
UndoManager::Impl& TheImpl() { return *UndoManager::Get().impl(); }

}  // namespace

void UndoManager::Impl::Destroy(std::vector<RestoreObj*>&& records) {
    std::vector<RestoreObj*> doomed = std::move(records);
    records.clear();
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
}

void UndoManager::Impl::Begin() { holdMarks.push_back(holdRecords.size()); }

void UndoManager::Impl::Accept(const char* label) {
    if (holdMarks.empty()) return;
    holdMarks.pop_back();
    if (!holdMarks.empty() || holdRecords.empty()) return;
    Entry entry{label ? label : "", std::move(holdRecords), ++lastSerial};
    holdRecords.clear();
    for (RestoreObj* r : entry.records) r->EndHold();
    if (replaying) {
        // An entry cannot be made in the middle of an undo or redo.
        Destroy(std::move(entry.records));
        return;
    }
    std::vector<Entry> cut = std::move(redo);
    redo.clear();
    undo.push_back(std::move(entry));
    for (Entry& e : cut) Destroy(std::move(e.records));  // the furthest future first
    DropOldestBeyondLimit();
}

void UndoManager::Impl::Cancel() {
    if (holdMarks.empty()) return;
    size_t mark = holdMarks.back();
    holdMarks.pop_back();
    if (mark > holdRecords.size()) mark = holdRecords.size();
    // What was put since this level's Begin is undone and discarded.
    std::vector<RestoreObj*> undone(holdRecords.begin() + static_cast<std::ptrdiff_t>(mark), holdRecords.end());
    holdRecords.resize(mark);
    bool wasReplaying = replaying;
    replaying = true;
    for (auto it = undone.rbegin(); it != undone.rend(); ++it) (*it)->Restore(0);
    replaying = wasReplaying;
    Destroy(std::move(undone));
    if (!replaying && afterReplay) afterReplay();
}

void UndoManager::Impl::Put(RestoreObj* record) {
    if (!record) return;
    if (holdMarks.empty()) {
        delete record;
        return;
    }
    holdRecords.push_back(record);
}

// An undo or redo that fails half-way (a record throws) takes back what it had replayed,
// leaves the entry where it was and lets the failure go on to the caller: the scene is as
// it was before.
bool UndoManager::Impl::Undo(const Progress& progress) {
    if (!holdMarks.empty() || replaying || undo.empty()) return false;
    std::vector<RestoreObj*>& records = undo.back().records;
    replaying = true;
    size_t done = 0;
    try {
        for (auto it = records.rbegin(); it != records.rend(); ++it, ++done) {
            (*it)->Restore(1);
            if (progress) progress(done + 1, records.size());
        }
    } catch (...) {
        for (size_t i = records.size() - done; i < records.size(); ++i) records[i]->Redo();
        replaying = false;
        if (afterReplay) afterReplay();
        throw;
    }
    replaying = false;
    redo.push_back(std::move(undo.back()));
    undo.pop_back();
    if (afterReplay) afterReplay();
    return true;
}

bool UndoManager::Impl::Redo(const Progress& progress) {
    if (!holdMarks.empty() || replaying || redo.empty()) return false;
    std::vector<RestoreObj*>& records = redo.back().records;
    replaying = true;
    size_t done = 0;
    try {
        for (; done < records.size(); ++done) {
            records[done]->Redo();
            if (progress) progress(done + 1, records.size());
        }
    } catch (...) {
        while (done > 0) records[--done]->Restore(1);
        replaying = false;
        if (afterReplay) afterReplay();
        throw;
    }
    replaying = false;
    undo.push_back(std::move(redo.back()));
    redo.pop_back();
    DropOldestBeyondLimit();
    if (afterReplay) afterReplay();
    return true;
}

void UndoManager::Impl::DropOldestBeyondLimit() {
    while (depthLimit > 0 && undo.size() > depthLimit) {
        Entry oldest = std::move(undo.front());
        undo.pop_front();
        Destroy(std::move(oldest.records));
    }
}

void UndoManager::Impl::SetDepthLimit(size_t entries) {
    depthLimit = entries;
    DropOldestBeyondLimit();
}

void UndoManager::Impl::ClearEntries() {
    std::vector<Entry> redone = std::move(redo);
    redo.clear();
    std::deque<Entry> undone = std::move(undo);
    undo.clear();
    for (Entry& e : redone) Destroy(std::move(e.records));
    for (auto it = undone.rbegin(); it != undone.rend(); ++it) Destroy(std::move(it->records));
}

void UndoManager::Impl::DiscardAll() {
    std::vector<RestoreObj*> held = std::move(holdRecords);
    holdRecords.clear();
    for (size_t& mark : holdMarks) mark = 0;
    Destroy(std::move(held));
    ClearEntries();
}

// ---------------------------------------------------------------- facade

UndoManager& UndoManager::Get() {
    // Never destroyed: records may belong to plug-ins unloaded before static teardown;
    // the application discards them explicitly (Scene::Reset, Shutdown).
    static UndoManager* manager = new UndoManager;
    return *manager;
}

UndoManager::UndoManager() : impl_(new Impl) {}

UndoManager::~UndoManager() { delete impl_; }

UndoManager::Impl* UndoManager::impl() { return impl_; }

bool UndoManager::CanUndo() const { return impl_->holdMarks.empty() && !impl_->undo.empty(); }

bool UndoManager::CanRedo() const { return impl_->holdMarks.empty() && !impl_->redo.empty(); }

bool UndoManager::Undo(const Progress& progress) { return impl_->Undo(progress); }

bool UndoManager::Redo(const Progress& progress) { return impl_->Redo(progress); }

size_t UndoManager::NextUndoSize() const { return impl_->undo.empty() ? 0 : impl_->undo.back().records.size(); }

size_t UndoManager::NextRedoSize() const { return impl_->redo.empty() ? 0 : impl_->redo.back().records.size(); }

std::vector<std::string> UndoManager::UndoLabels() const {
    std::vector<std::string> labels;
    for (const Impl::Entry& e : impl_->undo) labels.push_back(e.label);
    return labels;
}

std::vector<std::string> UndoManager::RedoLabels() const {
    std::vector<std::string> labels;
    for (const Impl::Entry& e : impl_->redo) labels.push_back(e.label);
    return labels;
}

void UndoManager::SetDepthLimit(size_t entries) { impl_->SetDepthLimit(entries); }

void UndoManager::Clear() { impl_->ClearEntries(); }

int UndoManager::HoldDepth() const { return static_cast<int>(impl_->holdMarks.size()); }

HoldCallCounts UndoManager::HoldCalls() const { return impl_->calls; }

uint64_t UndoManager::Position() const { return impl_->undo.empty() ? 0 : impl_->undo.back().serial; }

bool UndoManager::HoldHasRecords() const { return !impl_->holdRecords.empty(); }

}  // namespace hostcore

// ---------------------------------------------------------------- theHold

int Hold::Holding() { return hostcore::TheImpl().holdMarks.empty() ? 0 : 1; }

void Hold::Begin() {
    ++hostcore::TheImpl().calls.begin;
    hostcore::TheImpl().Begin();
}

void Hold::Accept(const char* label) {
    ++hostcore::TheImpl().calls.accept;
    hostcore::TheImpl().Accept(label);
}

void Hold::Cancel() {
    ++hostcore::TheImpl().calls.cancel;
    hostcore::TheImpl().Cancel();
}

void Hold::Put(RestoreObj* record) {
    ++hostcore::TheImpl().calls.put;
    hostcore::TheImpl().Put(record);
}
