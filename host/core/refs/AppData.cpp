// Animatable: the class-name and save/load defaults and the per-object app-data store.
// Chunks are few per object, so a short list searched by key is constant time in practice;
// each chunk is allocated on its own so pointers handed out stay valid while others are
// added or removed.
#include "References.h"

#include <cstdlib>
#include <vector>

struct AppDataStore {
    std::vector<AppDataChunk*> chunks;
};

namespace {

bool SameKey(const AppDataChunk& c, Class_ID cid, SClass_ID sid, DWORD sub) {
    return c.classID == cid && c.superClassID == sid && c.subID == sub;
}

int FindChunk(const AppDataStore* store, Class_ID cid, SClass_ID sid, DWORD sub) {
    if (!store) return -1;
    for (size_t i = 0; i < store->chunks.size(); ++i)
        if (SameKey(*store->chunks[i], cid, sid, sub)) return static_cast<int>(i);
    return -1;
}

void FreeChunk(AppDataChunk* chunk) {
    std::free(chunk->data);
    delete chunk;
}

}  // namespace

Animatable::Animatable() = default;

Animatable::~Animatable() { ClearAllAppData(); }

void Animatable::GetClassName(CStr& s) { s = "Animatable"; }

int Animatable::Save(SceneWriter*) { return 0; }

int Animatable::Load(SceneReader*) { return 0; }

void Animatable::AddAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub, DWORD length, void* data) {
    if (!appData_) appData_ = new AppDataStore;
    int at = FindChunk(appData_, cid, sid, sub);
    if (at >= 0) {
        AppDataChunk* chunk = appData_->chunks[at];
        if (chunk->data != data) std::free(chunk->data);
        chunk->length = length;
        chunk->data = data;
        return;
    }
    auto* chunk = new AppDataChunk;
    chunk->classID = cid;
    chunk->superClassID = sid;
    chunk->subID = sub;
    chunk->length = length;
    chunk->data = data;
    appData_->chunks.push_back(chunk);
}

AppDataChunk* Animatable::GetAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub) {
    int at = FindChunk(appData_, cid, sid, sub);
    return at >= 0 ? appData_->chunks[at] : nullptr;
}

bool Animatable::RemoveAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub) {
    int at = FindChunk(appData_, cid, sid, sub);
    if (at < 0) return false;
    FreeChunk(appData_->chunks[at]);
    appData_->chunks.erase(appData_->chunks.begin() + at);
    return true;
}

int Animatable::AppDataChunkCount() const { return appData_ ? static_cast<int>(appData_->chunks.size()) : 0; }

AppDataChunk* Animatable::AppDataChunkAt(int i) {
    if (i < 0 || i >= AppDataChunkCount()) return nullptr;
    return appData_->chunks[i];
}

void Animatable::ClearAllAppData() {
    if (!appData_) return;
    for (AppDataChunk* chunk : appData_->chunks) FreeChunk(chunk);
    delete appData_;
    appData_ = nullptr;
}
