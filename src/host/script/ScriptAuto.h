#pragma once
// Automation references: how objects that are not QObjects (kernel shapes,
// shape lists, canvases, point lists) reach a script and come back from it.
// (Unfolding shapes, whose methods scripts call, reach them as QObjects of
// their own: TUnfoldShapeObject.)
//
// SR(p) wraps a pointer in a small QObject that the script holds; the wrapper
// never owns what it points to, and the script engine owns the wrapper (the
// garbage collector may free the wrapper, never the object). A method that a
// script calls takes such arguments as QObject* (or QJSValue) and gets the
// object back with Unwrap<T>, which also answers for a base class of the
// wrapped type (a TGksLwPolyline unwraps as TGksShape).
//
// A wrapper also tells who holds the object at the moment:
// - borrowed (SR): the system's object, only lent to the script;
// - the script's (SRNew): a new object made for the script, which frees it or
//   hands it to a list; when the script drops its last reference without
//   doing either, the wrapper frees the object with itself;
// - handed over: a list owns the object now; the wrapper only names it.
// Release() forgets the object (it was freed, or its owner may free it
// now): every later Unwrap answers null, so a reference a script kept does
// not reach freed memory.
#include <QJSValue>
#include <QObject>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace pds::host {

class TGksShape;
class TAutoObject;

// The wrapper Wrap makes, chosen by the static type: a kernel shape gets one
// with the members of its kind (ScriptAutoShapes.h), anything else a plain one.
TAutoObject* NewAutoObject(const void* object);
TAutoObject* NewAutoObject(const TGksShape* shape);

class TAutoObject : public QObject {
    Q_OBJECT
public:
    enum class THold { Borrowed, Script, HandedOver };

    // Frees the object when it is still the script's.
    ~TAutoObject() override;

    template <class T>
    static TAutoObject* Wrap(T* object, THold hold = THold::Borrowed)
    {
        if (!object)
            return nullptr;
        auto* wrapper = NewAutoObject(object);
        wrapper->FHolder = std::make_unique<THolder<T>>(object);
        wrapper->FHold = hold;
        return wrapper;
    }

    THold Hold() const { return FHold; }
    // A list took the object over: the wrapper no longer frees it.
    void HandOver() { FHold = THold::HandedOver; }
    // Frees the object (as the type it was wrapped as); the wrapper names
    // nothing afterwards.
    void DeleteObject();
    // Forgets the object without freeing it.
    void Release() { FHolder.reset(); }

    // The wrapped object as a T (its own type or one of its public bases);
    // null when it is something else.
    template <class T>
    T* As() const
    {
        if (!FHolder)
            return nullptr;
        if (FHolder->Type() == typeid(T))
            return static_cast<T*>(FHolder->Raw());
        try {
            FHolder->Throw();
        } catch (T* match) {
            return match;
        } catch (...) {
        }
        return nullptr;
    }

    void* Raw() const { return FHolder ? FHolder->Raw() : nullptr; }
    std::type_index Type() const { return FHolder ? std::type_index(FHolder->Type()) : std::type_index(typeid(void)); }

    // Script-visible: the name of the wrapped C++ type, for messages.
    Q_INVOKABLE QString TypeName() const;

protected:
    TAutoObject() = default;
    friend TAutoObject* NewAutoObject(const void*);

private:
    struct THolderBase {
        virtual ~THolderBase() = default;
        virtual void* Raw() const = 0;
        virtual const std::type_info& Type() const = 0;
        virtual void Throw() const = 0;
        virtual void Delete() = 0;
    };
    template <class T>
    struct THolder final : THolderBase {
        explicit THolder(T* p) : P(p) {}
        void* Raw() const override { return const_cast<void*>(static_cast<const void*>(P)); }
        const std::type_info& Type() const override { return typeid(T); }
        void Throw() const override { throw P; }
        void Delete() override
        {
            if constexpr (std::is_destructible_v<T>)
                delete P;
            P = nullptr;
        }
        T* P;
    };

    std::unique_ptr<THolderBase> FHolder;
    THold FHold = THold::Borrowed;
};

// Wraps an object for a script without handing it over (the original's SR).
// A null pointer gives a null QObject*, which the script sees as null.
template <class T>
QObject* SR(T* object)
{
    return TAutoObject::Wrap(object);
}

// Wraps a new object that belongs to the script from now on: the script frees
// it (FreeAndNilObject) or hands it to a list; one it only drops is freed
// with its wrapper.
template <class T>
QObject* SRNew(T* object)
{
    return TAutoObject::Wrap(object, TAutoObject::THold::Script);
}

// The object behind an argument a script passed; null when the argument is no
// automation reference or wraps something else.
template <class T>
T* Unwrap(const QObject* argument)
{
    auto* wrapper = qobject_cast<const TAutoObject*>(argument);
    return wrapper ? wrapper->As<T>() : nullptr;
}

template <class T>
T* Unwrap(const QJSValue& argument)
{
    return argument.isQObject() ? Unwrap<T>(argument.toQObject()) : nullptr;
}

} // namespace pds::host
