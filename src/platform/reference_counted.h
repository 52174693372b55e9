#pragma once
// The objects that travel through the program's window messages (chat windows,
// the window list, the server connection, skin archives, command requests) count
// their references the way the system's component objects do, so the shell can
// hold and hand them on as it holds a system object.
#include <cstdint>
#include <memory>

#include "platform/interface_id.h"

namespace selk {

// IUnknown's three functions, in its slot order, for Derived. The count starts
// at 1; Release destroys the object at 0 (a Derived with a private destructor
// names RefCounted<Derived> its friend). Only kIidUnknown is answered.
template <typename Derived>
class RefCounted {
public:
    int32_t QueryInterface(const InterfaceId& iid, void** object) {
        if (!object) return kENoInterface;
        if (iid != kIidUnknown) {
            *object = nullptr;
            return kENoInterface;
        }
        *object = static_cast<Derived*>(this);
        AddRef();
        return kSOk;
    }
    int32_t AddRef() { return ++references_; }
    int32_t Release() {
        const int32_t left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    int32_t references() const { return references_; }

protected:
    RefCounted() = default;
    ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    int32_t references_ = 1;
};

// Calls Release instead of delete, for holding a reference-counted object in a
// unique_ptr.
struct ReleaseReference {
    template <typename T>
    void operator()(T* object) const {
        if (object) object->Release();
    }
};

template <typename T>
using ReferencePtr = std::unique_ptr<T, ReleaseReference>;

}  // namespace selk
