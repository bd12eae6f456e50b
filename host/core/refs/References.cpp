// ReferenceMaker and ReferenceTarget: both ends of every reference are kept by the host.
// A target lists its dependents in registration order; a maker lists the (number, target)
// pairs it made. Notification walks the dependent list by index and never allocates;
// dependents dropped meanwhile leave an empty slot that is skipped and swept up once the
// outermost notification of that target is over. A target destroyed by a dependent's
// reaction hands its list to the running notification, which frees it on the way out.
// Both lists come from slab pools and hold their first entry inline, so the usual
// reference (one maker, one target) costs no heap call; a target's list goes back to its
// pool once its last dependent has left.
#include "References.h"

#include "hostutil/SlabPool.h"
#include "refs/SmallList.h"

#include <cstdint>
#include <vector>

using hostutil::SlabPool;
using hostcore::SmallList;

struct DependentList {
    struct Entry {
        ReferenceMaker* maker;
        int count;  // references this maker holds to the target
    };
    SmallList<Entry> entries;
    int notifying = 0;
    unsigned int holes = 0;
    bool targetGone = false;

    static void* operator new(std::size_t);
    static void operator delete(void* p) noexcept;

    int Find(const ReferenceMaker* maker) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].maker == maker) return static_cast<int>(i);
        return -1;
    }

    // The caller knows whether maker already depends on the target, which spares
    // a search of the list (registration stays O(1) for targets with many dependents).
    void Add(ReferenceMaker* maker, bool alreadyDependent) {
        if (alreadyDependent) {
            int at = Find(maker);
            if (at >= 0) {
                ++entries[at].count;
                return;
            }
        }
        entries.push_back({maker, 1});
    }

    // Drops count references of maker (all of them when count < 0).
    void Drop(const ReferenceMaker* maker, int count) {
        int at = Find(maker);
        if (at < 0) return;
        Entry& e = entries[at];
        e.count = count < 0 ? 0 : e.count - count;
        if (e.count > 0) return;
        if (notifying > 0) {
            e.maker = nullptr;
            ++holes;
        } else {
            entries.erase(static_cast<size_t>(at));
        }
    }

    void Sweep() {
        if (notifying > 0 || holes == 0) return;
        entries.erase_if([](const Entry& e) { return !e.maker; });
        holes = 0;
    }

    // Nothing left to tell and no notification walking the list.
    bool Unused() const { return entries.empty() && notifying == 0; }

    int LiveCount() const { return static_cast<int>(entries.size() - holes); }
};

struct ReferenceList {
    struct Ref {
        int which;  // -1 for bare dependents
        ReferenceTarget* target;
    };
    SmallList<Ref> refs;

    static void* operator new(std::size_t);
    static void operator delete(void* p) noexcept;

    int FindWhich(int which) const {
        for (size_t i = 0; i < refs.size(); ++i)
            if (refs[i].which == which) return static_cast<int>(i);
        return -1;
    }

    bool References(const ReferenceTarget* target) const {
        for (const Ref& r : refs)
            if (r.target == target) return true;
        return false;
    }

    void RemoveAll(const ReferenceTarget* target) {
        refs.erase_if([target](const Ref& r) { return r.target == target; });
    }
};

namespace {

SlabPool dependentListPool(sizeof(DependentList), alignof(DependentList));
SlabPool referenceListPool(sizeof(ReferenceList), alignof(ReferenceList));

// A maker's one reference, number 0 (a node window's to its node, the usual case), is kept
// in the maker's own pointer, marked in its low bit, and needs no list; the list is made
// when the maker makes another.
constexpr std::uintptr_t kOneRef = 1;

bool IsOneRef(const ReferenceList* refs) { return (reinterpret_cast<std::uintptr_t>(refs) & kOneRef) != 0; }

ReferenceTarget* OneRefTarget(const ReferenceList* refs) {
    return reinterpret_cast<ReferenceTarget*>(reinterpret_cast<std::uintptr_t>(refs) & ~kOneRef);
}

ReferenceList* AsOneRef(ReferenceTarget* target) {
    return reinterpret_cast<ReferenceList*>(reinterpret_cast<std::uintptr_t>(target) | kOneRef);
}

// Drops count references of maker from a target's list (all when count < 0) and returns
// the list to its pool once it is unused.
void DropDependent(DependentList*& list, const ReferenceMaker* maker, int count) {
    if (!list) return;
    list->Drop(maker, count);
    if (list->Unused()) {
        delete list;
        list = nullptr;
    }
}

}  // namespace

void* DependentList::operator new(std::size_t) { return dependentListPool.Allocate(); }
void DependentList::operator delete(void* p) noexcept { dependentListPool.Free(p); }
void* ReferenceList::operator new(std::size_t) { return referenceListPool.Allocate(); }
void ReferenceList::operator delete(void* p) noexcept { referenceListPool.Free(p); }

namespace {

// The maker's references as a list, made when there is none (from the one reference kept
// in the pointer, if so).
ReferenceList* ListOf(ReferenceList*& refs) {
    if (refs && !IsOneRef(refs)) return refs;
    auto* list = new ReferenceList;
    if (refs) list->refs.push_back({0, OneRefTarget(refs)});
    refs = list;
    return list;
}

}  // namespace

// ---------------------------------------------------------------- ReferenceMaker

ReferenceMaker::~ReferenceMaker() {
    // Too late for SetReference: only the targets' lists are told.
    if (!references_) return;
    ReferenceList* list = references_;
    references_ = nullptr;
    if (IsOneRef(list)) {
        DropDependent(OneRefTarget(list)->dependents_, this, 1);
        return;
    }
    for (const ReferenceList::Ref& r : list->refs) DropDependent(r.target->dependents_, this, 1);
    delete list;
}

int ReferenceMaker::NumRefs() { return 0; }

ReferenceTarget* ReferenceMaker::GetReference(int) { return nullptr; }

void ReferenceMaker::SetReference(int, ReferenceTarget*) {}

RefResult ReferenceMaker::MakeRefByID(Interval, int which, ReferenceTarget* target) {
    if (which < 0 || target == this) return REF_FAIL;
    if (which == 0 && target && !references_) {
        // The maker's first reference.
        references_ = AsOneRef(target);
        if (!target->dependents_) target->dependents_ = new DependentList;
        target->dependents_->Add(this, false);
        SetReference(which, target);
        return REF_SUCCEED;
    }
    ReferenceList* list = ListOf(references_);
    int at = list->FindWhich(which);
    if (at >= 0) {
        ReferenceTarget* old = list->refs[at].target;
        if (old == target) {
            SetReference(which, target);
            return REF_SUCCEED;
        }
        list->refs.erase(static_cast<size_t>(at));
        DropDependent(old->dependents_, this, 1);
    }
    if (target) {
        bool already = list->References(target);
        list->refs.push_back({which, target});
        if (!target->dependents_) target->dependents_ = new DependentList;
        target->dependents_->Add(this, already);
    }
    SetReference(which, target);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(int which) {
    if (!references_) return REF_FAIL;
    if (IsOneRef(references_)) {
        if (which != 0) return REF_FAIL;
        ReferenceTarget* target = OneRefTarget(references_);
        references_ = nullptr;
        DropDependent(target->dependents_, this, 1);
        SetReference(which, nullptr);
        return REF_SUCCEED;
    }
    int at = references_->FindWhich(which);
    if (at < 0) return REF_FAIL;
    ReferenceTarget* target = references_->refs[at].target;
    references_->refs.erase(static_cast<size_t>(at));
    DropDependent(target->dependents_, this, 1);
    if (which >= 0) SetReference(which, nullptr);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() {
    if (!references_) return REF_SUCCEED;
    if (IsOneRef(references_)) {
        DeleteReference(0);
        return REF_SUCCEED;
    }
    // SetReference may make or drop references itself; only those present now are dropped.
    std::vector<int> numbers;
    numbers.reserve(references_->refs.size());
    for (const ReferenceList::Ref& r : references_->refs) numbers.push_back(r.which);
    for (int which : numbers) DeleteReference(which);
    return REF_SUCCEED;
}

// ---------------------------------------------------------------- ReferenceTarget

ReferenceTarget::ReferenceTarget() = default;

ReferenceTarget::~ReferenceTarget() {
    DropDependents();
    DependentList* list = dependents_;
    dependents_ = nullptr;
    if (!list) return;
    if (list->notifying > 0)
        list->targetGone = true;  // the running notification frees it
    else
        delete list;
}

RefResult ReferenceTarget::NotifyRefChanged(Interval, ReferenceTarget*, PartID&, RefMessage) { return REF_DONTCARE; }

RefResult ReferenceTarget::NotifyDependents(Interval changeInterval, PartID part, RefMessage message) {
    DependentList* list = dependents_;
    if (!list) return REF_SUCCEED;
    RefResult result = REF_SUCCEED;
    ++list->notifying;
    // Dependents added during the walk are not told of this change.
    const size_t count = list->entries.size();
    for (size_t i = 0; i < count && !list->targetGone; ++i) {
        ReferenceMaker* maker = list->entries[i].maker;
        if (!maker) continue;
        PartID p = part;
        if (maker->NotifyRefChanged(changeInterval, this, p, message) == REF_STOP) {
            result = REF_STOP;
            break;
        }
    }
    --list->notifying;
    if (list->targetGone) {
        if (list->notifying == 0) delete list;
        return result;
    }
    list->Sweep();
    if (list->Unused()) {
        delete list;
        dependents_ = nullptr;
    }
    return result;
}

int ReferenceTarget::DependentCount() const { return dependents_ ? dependents_->LiveCount() : 0; }

ReferenceMaker* ReferenceTarget::DependentAt(int i) const {
    if (!dependents_ || i < 0) return nullptr;
    for (const DependentList::Entry& e : dependents_->entries) {
        if (!e.maker) continue;
        if (i-- == 0) return e.maker;
    }
    return nullptr;
}

void ReferenceTarget::AddDependent(ReferenceMaker* maker) {
    if (!maker || maker == this) return;
    ReferenceList* list = ListOf(maker->references_);
    bool already = list->References(this);
    list->refs.push_back({-1, this});
    if (!dependents_) dependents_ = new DependentList;
    dependents_->Add(maker, already);
}

void ReferenceTarget::RemoveDependent(ReferenceMaker* maker) {
    if (!maker || !dependents_) return;
    if (IsOneRef(maker->references_)) {
        if (OneRefTarget(maker->references_) == this) maker->references_ = nullptr;
    } else if (maker->references_) {
        maker->references_->RemoveAll(this);
    }
    DropDependent(dependents_, maker, -1);
}

void ReferenceTarget::DropDependents() {
    if (!dependents_) return;
    // Each dependent in turn, from a fresh look at the list: SetReference may drop others.
    for (;;) {
        ReferenceMaker* maker = nullptr;
        for (const DependentList::Entry& e : dependents_->entries)
            if (e.maker) {
                maker = e.maker;
                break;
            }
        if (!maker) break;
        std::vector<int> numbers;
        if (IsOneRef(maker->references_)) {
            if (OneRefTarget(maker->references_) == this) {
                numbers.push_back(0);
                maker->references_ = nullptr;
            }
        } else if (maker->references_) {
            for (const ReferenceList::Ref& r : maker->references_->refs)
                if (r.target == this) numbers.push_back(r.which);
            maker->references_->RemoveAll(this);
        }
        DropDependent(dependents_, maker, -1);
        for (int which : numbers)
            if (which >= 0) maker->SetReference(which, nullptr);
        if (!dependents_) return;
    }
}
