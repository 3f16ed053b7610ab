// Maps from Windows handles to the library's wrapper objects.
//
// The permanent map holds objects that own their handle (a CWnd that made its
// window, a CPen that made its pen); it is shared by all threads, so a worker
// thread that is handed a UI-thread window finds its real object. The
// temporary map holds wrappers made on demand by FromHandle for handles that
// no object owns; it belongs to the thread that asked, and the wrappers live
// until that thread's next idle time (GwDeleteTempMaps) or its end. They never
// destroy the handle they wrap.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "classlib/ModuleState.h"

#include <memory>
#include <mutex>
#include <unordered_map>

// Frees every temporary wrapper made on the calling thread.
void GwDeleteTempMaps();

namespace gw_detail {
void RegisterTempMapCleaner(void (*cleaner)());
}

// T: the wrapper class; H: the handle type. Traits gives
//   static T* Make(H) (a new wrapper of the handle) and
//   static void ClearHandle(T*) (lets go of it without destroying it).
template <class T, class H, class Traits>
class GwHandleMap {
public:
    static void SetPermanent(H handle, T* object)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Permanent()[handle] = object;
    }
    static void RemoveHandle(H handle)
    {
        {
            std::lock_guard<std::mutex> lock(Mutex());
            Permanent().erase(handle);
        }
    }
    static T* LookupPermanent(H handle)
    {
        if (!handle)
            return nullptr;
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Permanent().find(handle);
        return it == Permanent().end() ? nullptr : it->second;
    }
    static T* LookupTemporary(H handle)
    {
        auto& temp = Temporary().objects;
        auto it = temp.find(handle);
        return it == temp.end() ? nullptr : it->second.get();
    }
    // The permanent object, else this thread's temporary wrapper (made now).
    static T* FromHandle(H handle)
    {
        if (!handle)
            return nullptr;
        if (T* object = LookupPermanent(handle))
            return object;
        auto& temp = Temporary().objects;
        auto it = temp.find(handle);
        if (it != temp.end())
            return it->second.get();
        Register();
        auto object = std::unique_ptr<T, Deleter>(Traits::Make(handle));
        T* raw = object.get();
        temp.emplace(handle, std::move(object));
        return raw;
    }
    static void DeleteTemp() { Temporary().objects.clear(); }

private:
    struct Deleter {
        void operator()(T* object) const
        {
            Traits::ClearHandle(object);
            delete object;
        }
    };
    struct TempMap : CNoTrackObject {
        std::unordered_map<H, std::unique_ptr<T, Deleter>> objects;
    };
    // Never destroyed: objects that outlive them (the application object,
    // other statics) still detach their handles at exit.
    static std::mutex& Mutex()
    {
        static std::mutex* mutex = new std::mutex;
        return *mutex;
    }
    static std::unordered_map<H, T*>& Permanent()
    {
        static auto* map = new std::unordered_map<H, T*>;
        return *map;
    }
    // In the library's thread slots rather than a C++ thread_local: with
    // this toolchain a thread_local's destructor may run after its thread's
    // storage is gone, which crashed worker threads as they ended.
    static TempMap& Temporary()
    {
        static auto* slot = new CThreadLocal<TempMap>;
        return *slot->GetData();
    }
    static void Register()
    {
        static std::once_flag once;
        std::call_once(once, [] { gw_detail::RegisterTempMapCleaner(&DeleteTemp); });
    }
};
