// Test plug-in libraries that a host must refuse without crashing, one fault each,
// chosen when compiled: a missing export, a null descriptor, an absurd class count,
// a null class name.
#include "HostSdk.h"

namespace {

class NamelessDesc : public ClassDescriptor {
public:
    int IsPublic() override { return 1; }
    void* Create(int) override { return nullptr; }
    int BeginCreate(Interface*) override { return 0; }
    int EndCreate(Interface*) override { return 0; }
    const char* ClassName() override { return nullptr; }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    const char* Category() override { return nullptr; }
    int OkToCreate(Interface*) override { return 1; }
    int HasClassParams() override { return 0; }
    void EditClassParams(HWND) override {}
    void ResetClassParams(int) override {}
    int ActionTableCount() override { return 0; }
    int ParameterBlockCount() override { return 0; }
    int IsManipulatorClass() override { return 0; }
};

NamelessDesc g_nameless;

}  // namespace

extern "C" {
__declspec(dllexport) const char* LibDescription() { return "a broken test plug-in"; }
#if defined(BAD_ABSURD_COUNT)
__declspec(dllexport) int LibNumberClasses() { return 0x7FFFFFFF; }
#else
__declspec(dllexport) int LibNumberClasses() { return 1; }
#endif
#if defined(BAD_NULL_DESCRIPTOR)
__declspec(dllexport) ClassDescriptor* LibClassDesc(int) { return nullptr; }
#else
__declspec(dllexport) ClassDescriptor* LibClassDesc(int) { return &g_nameless; }
#endif
#if !defined(BAD_MISSING_EXPORT)
__declspec(dllexport) ULONG LibVersion() { return 0x07D00500; }
#endif
}
