// Animatable: the class-name and save/load defaults and the per-object app-data store.
// Chunks are few per object, so a short list searched by key is constant time in practice.
// A chunk never moves: pointers handed out stay valid while others are added or removed.
#include "References.h"

#include "hostutil/SlabPool.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Most objects carry one chunk, so the first lives inside the store itself, and stores come
// from a slab pool; a small first chunk's bytes move into the store too (the host owns the
// block it was given, and frees it at once), so a stamped node keeps no heap block of its
// own. Further chunks are allocated one by one, listed in a table made when the second
// chunk arrives.
struct AppDataStore {
    static constexpr DWORD kInlineBytes = 8;

    AppDataChunk first;
    std::vector<AppDataChunk*>* more = nullptr;
    alignas(8) unsigned char firstBytes[kInlineBytes] = {};
    bool firstUsed = false;

    static void* operator new(std::size_t);
    static void operator delete(void* p) noexcept;

    int MoreCount() const { return more ? static_cast<int>(more->size()) : 0; }

    int Count() const { return (firstUsed ? 1 : 0) + MoreCount(); }

    AppDataChunk* At(int i) {
        if (firstUsed && i-- == 0) return &first;
        return i >= 0 && i < MoreCount() ? (*more)[static_cast<size_t>(i)] : nullptr;
    }

    AppDataChunk* Find(Class_ID cid, SClass_ID sid, DWORD sub) {
        if (firstUsed && SameKey(first, cid, sid, sub)) return &first;
        if (more)
            for (AppDataChunk* c : *more)
                if (SameKey(*c, cid, sid, sub)) return c;
        return nullptr;
    }

    // A chunk under the key, without data yet.
    AppDataChunk* NewChunk(Class_ID cid, SClass_ID sid, DWORD sub) {
        AppDataChunk* chunk;
        if (!firstUsed) {
            firstUsed = true;
            chunk = &first;
        } else {
            if (!more) more = new std::vector<AppDataChunk*>;
            more->reserve(more->size() + 1);
            chunk = new AppDataChunk;
            more->push_back(chunk);
        }
        chunk->classID = cid;
        chunk->superClassID = sid;
        chunk->subID = sub;
        chunk->length = 0;
        chunk->data = nullptr;
        return chunk;
    }

    // Frees the chunk's data unless it lies in this store.
    void FreeData(AppDataChunk* chunk) {
        if (chunk->data != firstBytes) std::free(chunk->data);
        chunk->data = nullptr;
    }

    // Gives the chunk the block: a small first chunk's bytes are moved into the store and
    // the block freed, any other chunk keeps the block itself.
    void Adopt(AppDataChunk* chunk, DWORD length, void* data) {
        if (chunk == &first && data && data != firstBytes && length <= kInlineBytes) {
            std::memcpy(firstBytes, data, length);
            std::free(data);
            data = firstBytes;
        }
        if (chunk->data != data) FreeData(chunk);
        chunk->data = data;
        chunk->length = length;
    }

    bool Remove(AppDataChunk* chunk) {
        FreeData(chunk);
        if (chunk == &first) {
            firstUsed = false;
            return true;
        }
        for (size_t i = 0; i < static_cast<size_t>(MoreCount()); ++i)
            if ((*more)[i] == chunk) {
                delete chunk;
                more->erase(more->begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }

    ~AppDataStore() {
        if (firstUsed) FreeData(&first);
        if (!more) return;
        for (AppDataChunk* c : *more) {
            FreeData(c);
            delete c;
        }
        delete more;
    }

private:
    static bool SameKey(const AppDataChunk& c, Class_ID cid, SClass_ID sid, DWORD sub) {
        return c.classID == cid && c.superClassID == sid && c.subID == sub;
    }
};

namespace {

hostutil::SlabPool appDataStorePool(sizeof(AppDataStore), alignof(AppDataStore));

}  // namespace

void* AppDataStore::operator new(std::size_t) { return appDataStorePool.Allocate(); }
void AppDataStore::operator delete(void* p) noexcept { appDataStorePool.Free(p); }

Animatable::Animatable() = default;

Animatable::~Animatable() { ClearAllAppData(); }

void Animatable::GetClassName(CStr& s) { s = "Animatable"; }

int Animatable::Save(SceneWriter*) { return 0; }

int Animatable::Load(SceneReader*) { return 0; }

void Animatable::AddAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub, DWORD length, void* data) {
    if (!appData_) appData_ = new AppDataStore;
    AppDataChunk* chunk = appData_->Find(cid, sid, sub);
    if (!chunk) chunk = appData_->NewChunk(cid, sid, sub);
    appData_->Adopt(chunk, length, data);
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
