#pragma once
// Creating forms, and the one create-once-and-show mechanism every host uses.

#include "kernel/Form.h"
#include "kernel/Guard.h"

#include <QPointer>
#include <type_traits>
#include <utility>

namespace pb {

// Constructs T with owner and whatever else its constructor takes after it
// (definitions, root class first), opens its tables marked open, then runs its
// most derived FormCreate through the guard: an exception there is reported
// once and creation goes on. An exception from the constructor itself
// propagates and nothing is left behind.
template <class T, class... Args>
T *create(QWidget *owner, Args &&...args)
{
    T *instance = new T(owner, std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Form, T>) {
        instance->openTables();
        guarded([instance] { instance->FormCreate(); });
    }
    return instance;
}

// The embedding convention: parent, client alignment, then no border (a frame
// has no border style).
template <class T>
void embed(T *view, QWidget *container)
{
    if constexpr (std::is_base_of_v<Form, T>) {
        view->setDisplayParent(container);
        view->setAlign(Align::Client);
        view->setBorderStyle(BorderStyle::None);
    } else {
        view->setParent(container);
        view->setAlign(Align::Client);
    }
}

// When a host applies the embedding convention itself.
enum class Embedding {
    Never,                   // a window of its own, or a view that embeds itself
    AfterCreate,             // right after creation only
    AfterCreateAndEveryShow, // right after creation and again on every request
    EveryShow,               // on every request, not at creation
};

// Shows widget and brings it to the front (of its window, or of its container).
void showAndRaise(QWidget *widget);

// Create-once-and-show: creates T with owner (and args) into ref only while ref
// is empty, then shows it on every request. ref is written as soon as creation
// returns, so a construction that fails leaves it empty and the next request
// tries again.
template <class T, class... Args>
T *createOnceAndShow(QPointer<T> &ref, QWidget *owner, Embedding embedding = Embedding::Never, Args &&...args)
{
    if (!ref) {
        ref = create<T>(owner, std::forward<Args>(args)...);
        if (embedding == Embedding::AfterCreate || embedding == Embedding::AfterCreateAndEveryShow)
            embed(ref.data(), owner);
    }
    if (embedding == Embedding::AfterCreateAndEveryShow || embedding == Embedding::EveryShow)
        embed(ref.data(), owner);
    showAndRaise(ref);
    return ref;
}

} // namespace pb
