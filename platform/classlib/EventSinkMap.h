// Event-sink maps: a window that hosts OLE controls lists, per control id
// and event DISPID, the member that handles the event. The event's
// arguments are converted to the member's parameter types (vtsParams says
// which VARTYPE each argument has); a member returning BOOL says whether it
// handled the event, a void one always handles it.
#pragma once

#include "classlib/CmdTarget.h"

#include <oleauto.h>
#include <type_traits>

// Common signature for every entry in a map. Handlers differ in class and parameters but are
// stored as one AFX_PMSG, so each entry also carries a thunk compiled for its handler's signature,
// which unpacks the DISPPARAMS and makes the call.
typedef BOOL (*AfxEventThunk)(CCmdTarget* target, AFX_PMSG handler, const BYTE* vtsParams, DISPPARAMS* params);

struct AFX_EVENTSINKMAP_ENTRY {
    UINT nCtlID;        // 0 ends the map
    DISPID dispid;
    // One VARTYPE byte per argument, first argument first, ended by a zero byte. Null, or a list
    // shorter than the handler's parameters, leaves the remaining types to NaturalType.
    const BYTE* vtsParams;
    AFX_PMSG pfn;
    // Must be made from the same member as pfn, since the thunk casts pfn to the signature it was
    // compiled for. ON_EVENT fills both from one name.
    AfxEventThunk pfnThunk;
};

struct AFX_EVENTSINKMAP {
    // A function, not a pointer to the map, because each map is a static inside its accessor and
    // exists only once that accessor has run.
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

namespace GwEvents {

// One argument of an event, as the handler's parameter type wants it.
// Raises COleException (DISP_E_TYPEMISMATCH) when it cannot be converted.
VARIANT* Converted(VARIANT* argument, VARTYPE wanted, VARIANT& scratch);

// VARTYPE to convert to when the map lists none for a parameter. The order of tests matters: bool,
// short and BYTE are integral too and must be caught before the general VT_I4 case, and float
// before the general VT_R8 one. A BOOL parameter is an int and so gives VT_I4. A type that matches
// nothing gives VT_VARIANT.
template <class T>
VARTYPE NaturalType()
{
    if (std::is_same<T, bool>::value)
        return VT_BOOL;
    if (std::is_same<T, short>::value || std::is_same<T, unsigned short>::value)
        return VT_I2;
    if (std::is_same<T, float>::value)
        return VT_R4;
    if (std::is_floating_point<T>::value)
        return VT_R8;
    if (std::is_same<T, BYTE>::value)
        return VT_UI1;
    if (std::is_integral<T>::value || std::is_enum<T>::value)
        return VT_I4;
    if (std::is_convertible<T, LPCWSTR>::value)
        return VT_BSTR;
    if (std::is_same<T, LPDISPATCH>::value)
        return VT_DISPATCH;
    if (std::is_same<T, LPUNKNOWN>::value)
        return VT_UNKNOWN;
    if (std::is_same<T, CY>::value)
        return VT_CY;
    return VT_VARIANT;
}

// Turns one event argument into a value of the handler's parameter type T. Pointers other than
// text, IDispatch and IUnknown are passed through to the argument's own storage, so the handler
// can write results back. Everything else is converted first, then read from the matching VARIANT
// field; if T cannot take that field, the result stays T{}.
template <class T>
T Extract(VARIANT* argument, BYTE vts)
{
    VARIANT scratch;
    ::VariantInit(&scratch);
    T result{};
    // Has to be decided at compile time: the casts in this branch do not compile for value types.
    if constexpr (std::is_pointer<T>::value && !std::is_convertible<T, LPCWSTR>::value &&
                  !std::is_same<T, LPDISPATCH>::value && !std::is_same<T, LPUNKNOWN>::value) {
        // By reference, or the VARIANT itself.
        if (argument->vt & VT_BYREF)
            result = static_cast<T>(argument->byref);
        else
            result = reinterpret_cast<T>(argument);
        (void)vts;
        return result;
    } else {
        // A listed type wins over the natural one. With VT_I2 listed for a long parameter, the
        // argument is converted to VT_I2 and iVal is then widened.
        VARTYPE wanted = vts ? static_cast<VARTYPE>(vts) : NaturalType<T>();
        VARIANT* v = Converted(argument, wanted, scratch);
        // Switches on the type that came back, since that says which union member is valid.
        switch (v->vt) {
        // VARIANT_TRUE is -1; the comparison makes an int parameter receive 1 instead.
        case VT_BOOL:
            if constexpr (std::is_arithmetic<T>::value)
                result = static_cast<T>(v->boolVal != VARIANT_FALSE);
            break;
        case VT_I2:
            if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
                result = static_cast<T>(v->iVal);
            break;
        case VT_I4:
            if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value)
                result = static_cast<T>(v->lVal);
            break;
        case VT_UI1:
            if constexpr (std::is_arithmetic<T>::value)
                result = static_cast<T>(v->bVal);
            break;
        case VT_R4:
            if constexpr (std::is_arithmetic<T>::value)
                result = static_cast<T>(v->fltVal);
            break;
        case VT_R8:
        // A DATE is a double in the same union, so it is read through dblVal.
        case VT_DATE:
            if constexpr (std::is_arithmetic<T>::value)
                result = static_cast<T>(v->dblVal);
            break;
        case VT_BSTR:
            // The handler's text must outlive this conversion: a text that
            // came as another type is converted in the argument itself.
            if constexpr (std::is_convertible<T, LPCWSTR>::value) {
                // Text is never taken from scratch, which is cleared before the return and would
                // leave a dangling pointer. A VT_I4 of 42 becomes the BSTR "42" inside the
                // argument, which then owns it.
                if (argument->vt != VT_BSTR && SUCCEEDED(::VariantChangeType(argument, argument, 0, VT_BSTR)))
                    result = argument->bstrVal;
                else if (argument->vt == VT_BSTR)
                    result = argument->bstrVal;
            }
            break;
        // The pointer is handed on without AddRef; a handler that keeps it must AddRef it itself.
        case VT_DISPATCH:
            if constexpr (std::is_same<T, LPDISPATCH>::value)
                result = v->pdispVal;
            break;
        case VT_UNKNOWN:
            if constexpr (std::is_same<T, LPUNKNOWN>::value)
                result = v->punkVal;
            break;
        case VT_CY:
            if constexpr (std::is_same<T, CY>::value)
                result = v->cyVal;
            break;
        default:
            break;
        }
        ::VariantClear(&scratch);
        return result;
    }
}

template <class C, class R, class... Args, size_t... I>
BOOL Invoke(CCmdTarget* target, AFX_PMSG handler, const BYTE* vts, DISPPARAMS* params, std::index_sequence<I...>)
{
    auto fn = reinterpret_cast<R (C::*)(Args...)>(handler);
    C* object = static_cast<C*>(target);
    UINT count = params ? params->cArgs : 0;
    // Surplus arguments are ignored. With three sent and two parameters, index 0 reads rgvarg[2],
    // index 1 reads rgvarg[1], and rgvarg[0] is not used.
    if (count < sizeof...(Args))
        return FALSE;  // too few arguments for this handler
    // rgvarg holds the last argument first.
    auto argument = [&](size_t index) { return &params->rgvarg[count - 1 - index]; };
    // Walks from the start instead of indexing directly, so that it stops at the terminator and
    // does not read past a short list.
    auto code = [&](size_t index) -> BYTE {
        for (size_t i = 0; vts && vts[i]; ++i) {
            if (i == index)
                return vts[i];
        }
        return 0;
    };
    // The language does not fix the order in which the arguments are extracted, so one conversion
    // must not rely on another.
    if constexpr (std::is_void<R>::value) {
        (object->*fn)(Extract<Args>(argument(I), code(I))...);
        return TRUE;
    } else {
        return (object->*fn)(Extract<Args>(argument(I), code(I))...) ? TRUE : FALSE;
    }
}

template <class C, class R, class... Args>
BOOL Thunk(CCmdTarget* target, AFX_PMSG handler, const BYTE* vts, DISPPARAMS* params)
{
    return Invoke<C, R, typename std::decay<Args>::type...>(target, handler, vts, params,
                                                             std::index_sequence_for<Args...>());
}

// Only deduces the template arguments from the member pointer. An overloaded handler name
// therefore cannot be used, and for an inherited handler C is the class that declares it.
template <class C, class R, class... Args>
AfxEventThunk ThunkFor(R (C::*)(Args...))
{
    return &Thunk<C, R, Args...>;
}

}  // namespace GwEvents

// Leaves the class in its public section, so members declared after it need their own access
// specifier.
#define DECLARE_EVENTSINK_MAP()                                       \
public:                                                               \
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap();             \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

// Opens a function body and an array that END_EVENTSINK_MAP closes; only ON_EVENT entries may
// stand between them.
#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                   \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); }    \
    const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap()                                       \
    {                                                                                              \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_EVENTSINKMAP_ENTRY entries[] = {

// vtsParams may be a string literal, whose closing null ends the list.
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                       \
    { static_cast<UINT>(id), static_cast<DISPID>(dispid), reinterpret_cast<const BYTE*>(vtsParams), \
      reinterpret_cast<AFX_PMSG>(&theClass::pfnHandler), GwEvents::ThunkFor(&theClass::pfnHandler) },

// The entry with control id 0 ends the array; the base class's accessor chains this map to the
// inherited one.
#define END_EVENTSINK_MAP()                                                                \
            { 0, 0, nullptr, nullptr, nullptr }                                            \
        };                                                                                 \
        static const AFX_EVENTSINKMAP map = { &TheBaseClass::GetThisEventSinkMap, entries }; \
        return &map;                                                                       \
    }
