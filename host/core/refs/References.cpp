// ReferenceMaker and ReferenceTarget: both ends of every reference are kept by the host.
// A target lists its dependents in registration order; a maker lists the (number, target)
// pairs it made. Notification walks the dependent list by index and never allocates;
// dependents dropped meanwhile leave an empty slot that is skipped and swept up once the
// outermost notification of that target is over. A target destroyed by a dependent's
// reaction hands its list to the running notification, which frees it on the way out.
#include "References.h"

#include <algorithm>
#include <utility>
#include <vector>

struct DependentList {
    struct Entry {
        ReferenceMaker* maker;
        int count;  // references this maker holds to the target
    };
    std::vector<Entry> entries;
    int notifying = 0;
    size_t holes = 0;
    bool targetGone = false;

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
            entries.erase(entries.begin() + at);
        }
    }

    void Sweep() {
        if (notifying > 0 || holes == 0) return;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.maker; }),
                      entries.end());
        holes = 0;
    }

    int LiveCount() const { return static_cast<int>(entries.size() - holes); }
};

struct ReferenceList {
    std::vector<std::pair<int, ReferenceTarget*>> refs;  // which is -1 for bare dependents

    int FindWhich(int which) const {
        for (size_t i = 0; i < refs.size(); ++i)
            if (refs[i].first == which) return static_cast<int>(i);
        return -1;
    }

    bool References(const ReferenceTarget* target) const {
        for (auto& r : refs)
            if (r.second == target) return true;
        return false;
    }
};

// ---------------------------------------------------------------- ReferenceMaker

ReferenceMaker::~ReferenceMaker() {
    // Too late for SetReference: only the targets' lists are told.
    if (!references_) return;
    ReferenceList* list = references_;
    references_ = nullptr;
    for (auto& [which, target] : list->refs)
        if (target->dependents_) target->dependents_->Drop(this, 1);
    delete list;
}

int ReferenceMaker::NumRefs() { return 0; }

ReferenceTarget* ReferenceMaker::GetReference(int) { return nullptr; }

void ReferenceMaker::SetReference(int, ReferenceTarget*) {}

RefResult ReferenceMaker::MakeRefByID(Interval, int which, ReferenceTarget* target) {
    if (which < 0 || target == this) return REF_FAIL;
    if (!references_) references_ = new ReferenceList;
    int at = references_->FindWhich(which);
    if (at >= 0) {
        ReferenceTarget* old = references_->refs[at].second;
        if (old == target) {
            SetReference(which, target);
            return REF_SUCCEED;
        }
        references_->refs.erase(references_->refs.begin() + at);
        if (old->dependents_) old->dependents_->Drop(this, 1);
    }
    if (target) {
        bool already = references_->References(target);
        references_->refs.emplace_back(which, target);
        if (!target->dependents_) target->dependents_ = new DependentList;
        target->dependents_->Add(this, already);
    }
    SetReference(which, target);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteReference(int which) {
    if (!references_) return REF_FAIL;
    int at = references_->FindWhich(which);
    if (at < 0) return REF_FAIL;
    ReferenceTarget* target = references_->refs[at].second;
    references_->refs.erase(references_->refs.begin() + at);
    if (target->dependents_) target->dependents_->Drop(this, 1);
    if (which >= 0) SetReference(which, nullptr);
    return REF_SUCCEED;
}

RefResult ReferenceMaker::DeleteAllRefs() {
    if (!references_) return REF_SUCCEED;
    // SetReference may make or drop references itself; only those present now are dropped.
    std::vector<int> numbers;
    numbers.reserve(references_->refs.size());
    for (auto& ref : references_->refs) numbers.push_back(ref.first);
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
    if (!maker->references_) maker->references_ = new ReferenceList;
    bool already = maker->references_->References(this);
    maker->references_->refs.emplace_back(-1, this);
    if (!dependents_) dependents_ = new DependentList;
    dependents_->Add(maker, already);
}

void ReferenceTarget::RemoveDependent(ReferenceMaker* maker) {
    if (!maker || !dependents_) return;
    if (maker->references_) {
        auto& refs = maker->references_->refs;
        refs.erase(std::remove_if(refs.begin(), refs.end(), [this](const auto& r) { return r.second == this; }),
                   refs.end());
    }
    dependents_->Drop(maker, -1);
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
        if (maker->references_) {
            auto& refs = maker->references_->refs;
            for (auto& r : refs)
                if (r.second == this) numbers.push_back(r.first);
            refs.erase(std::remove_if(refs.begin(), refs.end(), [this](const auto& r) { return r.second == this; }),
                       refs.end());
        }
        dependents_->Drop(maker, -1);
        for (int which : numbers)
            if (which >= 0) maker->SetReference(which, nullptr);
        if (!dependents_) return;
    }
}
