// Animatable: the class-name and save/load defaults and the per-object app-data store.
// Chunks are few per object, so a short list searched by key is constant time in practice.
// A chunk never moves: pointers handed out stay valid while others are added or removed.
#include "References.h"

#include <cstdlib>
#include <vector>

// Most objects carry one chunk, so the first lives inside the store itself (one allocation
// per object instead of three); further chunks are allocated one by one.
struct AppDataStore {
    AppDataChunk first;
    bool firstUsed = false;
    std::vector<AppDataChunk*> more;

    int Count() const { return (firstUsed ? 1 : 0) + static_cast<int>(more.size()); }

    AppDataChunk* At(int i) {
        if (firstUsed && i-- == 0) return &first;
        return i >= 0 && i < static_cast<int>(more.size()) ? more[i] : nullptr;
    }

    AppDataChunk* Find(Class_ID cid, SClass_ID sid, DWORD sub) {
        if (firstUsed && SameKey(first, cid, sid, sub)) return &first;
        for (AppDataChunk* c : more)
            if (SameKey(*c, cid, sid, sub)) return c;
        return nullptr;
    }

    AppDataChunk* NewChunk() {
        if (!firstUsed) {
            firstUsed = true;
            return &first;
        }
        more.push_back(new AppDataChunk);
        return more.back();
    }

    bool Remove(AppDataChunk* chunk) {
        std::free(chunk->data);
        chunk->data = nullptr;
        if (chunk == &first) {
            firstUsed = false;
            return true;
        }
        for (size_t i = 0; i < more.size(); ++i)
            if (more[i] == chunk) {
                delete chunk;
                more.erase(more.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }

    ~AppDataStore() {
        if (firstUsed) std::free(first.data);
        for (AppDataChunk* c : more) {
            std::free(c->data);
            delete c;
        }
    }

private:
    static bool SameKey(const AppDataChunk& c, Class_ID cid, SClass_ID sid, DWORD sub) {
        return c.classID == cid && c.superClassID == sid && c.subID == sub;
    }
};

Animatable::Animatable() = default;

Animatable::~Animatable() { ClearAllAppData(); }

void Animatable::GetClassName(CStr& s) { s = "Animatable"; }

int Animatable::Save(SceneWriter*) { return 0; }

int Animatable::Load(SceneReader*) { return 0; }

void Animatable::AddAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub, DWORD length, void* data) {
    if (!appData_) appData_ = new AppDataStore;
    if (AppDataChunk* chunk = appData_->Find(cid, sid, sub)) {
        if (chunk->data != data) std::free(chunk->data);
        chunk->length = length;
        chunk->data = data;
        return;
    }
    AppDataChunk* chunk = appData_->NewChunk();
    chunk->classID = cid;
    chunk->superClassID = sid;
    chunk->subID = sub;
    chunk->length = length;
    chunk->data = data;
}

AppDataChunk* Animatable::GetAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub) {
    return appData_ ? appData_->Find(cid, sid, sub) : nullptr;
}

bool Animatable::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub) {
    AppDataChunk* chunk = appData_ ? appData_->Find(cid, sid, sub) : nullptr;
    return chunk && appData_->Remove(chunk);
}

int Animatable::AppDataChunkCount() const { return appData_ ? appData_->Count() : 0; }

AppDataChunk* Animatable::AppDataChunkAt(int i) { return appData_ && i >= 0 ? appData_->At(i) : nullptr; }

void Animatable::ClearAllAppData() {
    delete appData_;
    appData_ = nullptr;
}
