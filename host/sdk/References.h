// The host's reference mechanism: Animatable (class name, app data), ReferenceMaker (holds
// numbered references to targets and is notified of their changes) and ReferenceTarget
// (knows its dependents and notifies them). Implemented in the core library.
#pragma once

#include "CStr.h"
#include "HostExport.h"
#include "HostTypes.h"

class ReferenceTarget;
namespace hostcore {
struct DependentListAccess;
}
class SceneWriter;  // the host's scene-save context
class SceneReader;  // the host's scene-load context
struct AppDataStore;
struct DependentList;
struct ReferenceList;

// One app-data chunk as the host keeps it. The data block was allocated with malloc by
// whoever added the chunk; the host owns and frees it from then on.
struct AppDataChunk {
    Class_ID classID;
    SClass_ID superClassID = 0;
    DWORD subID = 0;
    DWORD length = 0;
    void* data = nullptr;
};

class CORE_API Animatable {
public:
    Animatable();
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    // The class-name query; the first slot.
    virtual void GetClassName(CStr& s);
    virtual ~Animatable();
    // Scene save and load hooks; 0 is success.
    virtual int Save(SceneWriter* writer);
    virtual int Load(SceneReader* reader);

    // App data, keyed by class id, super class id and sub id. Adding under an existing
    // key replaces that chunk. data is a malloc'd block that the host owns from then on
    // (it frees it with free()); read and rewrite a chunk's bytes through GetAppDataChunk.
    void AddAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub, DWORD length, void* data);
    AppDataChunk* GetAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub);
    bool RemoveAppDataChunk(Class_ID cid, SClass_ID sid, DWORD sub);
    int AppDataChunkCount() const;
    AppDataChunk* AppDataChunkAt(int i);
    void ClearAllAppData();

private:
    AppDataStore* appData_ = nullptr;
};

class CORE_API ReferenceMaker : public Animatable {
public:
    ~ReferenceMaker() override;
    virtual int NumRefs();
    virtual ReferenceTarget* GetReference(int i);
    virtual void SetReference(int i, ReferenceTarget* target);
    // Called by a target this object references, synchronously, for each change.
    virtual RefResult NotifyRefChanged(Interval changeInterval, ReferenceTarget* target, PartID& part,
                                       RefMessage message) = 0;

    // Makes reference number which to target: the host registers this object as a
    // dependent of target and then calls SetReference(which, target).
    RefResult MakeRefByID(Interval validity, int which, ReferenceTarget* target);
    // Drops reference which: unregisters and calls SetReference(which, nullptr).
    RefResult DeleteReference(int which);
    // Drops every reference of this object.
    RefResult DeleteAllRefs();

private:
    // The references this object made, kept by the host so that they are dropped even when
    // the object is destroyed without DeleteAllRefs.
    ReferenceList* references_ = nullptr;
    friend class ReferenceTarget;
};

class CORE_API ReferenceTarget : public ReferenceMaker {
public:
    ReferenceTarget();
    ~ReferenceTarget() override;
    RefResult NotifyRefChanged(Interval changeInterval, ReferenceTarget* target, PartID& part,
                               RefMessage message) override;
    // Sends message to every dependent, in the order they made their references. A
    // dependent that drops its reference (or others') while being notified is safe.
    RefResult NotifyDependents(Interval changeInterval, PartID part, RefMessage message);

protected:
    // Deletes every dependent's references to this target (each gets SetReference(which,
    // nullptr)); the host calls it before destroying a target.
    void DropDependents();

private:
    // The dependent list is the reference mechanism's own; the host's tests look at it
    // through hostcore/DependentLists.h.
    int DependentCount() const;
    ReferenceMaker* DependentAt(int i) const;
    void AddDependent(ReferenceMaker* maker);
    void RemoveDependent(ReferenceMaker* maker);

    DependentList* dependents_ = nullptr;
    friend class ReferenceMaker;
    friend struct hostcore::DependentListAccess;
};
