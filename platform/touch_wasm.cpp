// SPDX-License-Identifier: MIT
#include "platform/touch_wasm.h"

#include <emscripten.h>

namespace {

// A box's event loop (QDialog::exec()) waits by suspending the program (Asyncify); Qt keeps the
// function that resumes it in Module.qtAsyncifyWakeUp and, when an event ends the wait, clears
// that and calls the function from a zero timer (it cannot resume from inside the program's own
// call). Module.brambulyaFinishWithinGesture runs such a wake-up at once, from the page's side of
// an event handler once the program has returned; the timer then finds it done.
//
// A finger's pointer events become the mouse's: the same pointer's press, moves and lift are sent
// to the canvas again as a mouse pointer's (Qt reads only those for its frames and menus), and the
// touch events, which Qt would make into mouse events of its own too, never reach it. The page
// neither scrolls nor zooms on the canvas (the touch events' default is prevented, as Qt did).
EM_JS(void, brambulya_install_touch, (), {
    if (Module.brambulyaFinishWithinGesture)
        return;

    var waiting = undefined;
    var requested = undefined;
    Object.defineProperty(Module, "qtAsyncifyWakeUp", {
        configurable: true,
        get: function() { return waiting; },
        set: function(wakeUp) {
            if (typeof wakeUp === "function") {
                var done = false;
                var once = function() {
                    if (done)
                        return;
                    done = true;
                    if (requested === once)
                        requested = undefined;
                    wakeUp();
                };
                waiting = once;
            } else {
                if (waiting)
                    requested = waiting;
                waiting = undefined;
            }
        },
    });
    Module.brambulyaFinishWithinGesture = function() {
        var wakeUp = requested;
        requested = undefined;
        if (wakeUp)
            wakeUp();
    };

    var onCanvas = function(event) { return event.target instanceof HTMLCanvasElement; };
    var isFinger = function(event) { return event.isTrusted && event.pointerType !== "mouse"; };
    // Qt captures the mouse pointer at a press: the finger's pointer, which may be gone by then
    // (after a cancel); a capture that fails is of no matter.
    var guard = function(canvas) {
        if (canvas.brambulyaGuarded)
            return;
        canvas.brambulyaGuarded = true;
        ["setPointerCapture", "releasePointerCapture"].forEach(function(name) {
            var original = canvas[name];
            canvas[name] = function(id) {
                try {
                    return original.call(canvas, id);
                } catch (error) {
                    return undefined;
                }
            };
        });
    };

    var finger = null;
    var relay = function(type, buttons, button) {
        finger.target.dispatchEvent(new PointerEvent(type, {
            bubbles: true, cancelable: true, composed: true, view: window,
            pointerId: finger.id, pointerType: "mouse", isPrimary: true,
            clientX: finger.clientX, clientY: finger.clientY, screenX: finger.screenX, screenY: finger.screenY,
            button: button, buttons: buttons,
            ctrlKey: finger.ctrlKey, shiftKey: finger.shiftKey, altKey: finger.altKey, metaKey: finger.metaKey,
        }));
    };
    var follow = function(event) {
        // A cancel may come without a place: the lift is where the finger was last.
        if (event.type !== "pointercancel" || event.clientX || event.clientY) {
            finger.clientX = event.clientX;
            finger.clientY = event.clientY;
            finger.screenX = event.screenX;
            finger.screenY = event.screenY;
        }
        finger.ctrlKey = event.ctrlKey;
        finger.shiftKey = event.shiftKey;
        finger.altKey = event.altKey;
        finger.metaKey = event.metaKey;
    };

    window.addEventListener("pointerdown", function(event) {
        if (!isFinger(event) || !onCanvas(event))
            return;
        event.stopPropagation();
        event.preventDefault();
        // A second finger while one is down is nobody's mouse.
        if (finger)
            return;
        finger = { id: event.pointerId, target: event.target };
        guard(event.target);
        follow(event);
        // The mouse comes to the place before it presses there, as a real one does.
        relay("pointermove", 0, -1);
        relay("pointerdown", 1, 0);
    }, true);
    window.addEventListener("pointermove", function(event) {
        if (!isFinger(event))
            return;
        var own = finger && event.pointerId === finger.id;
        if (own || onCanvas(event))
            event.stopPropagation();
        if (own) {
            follow(event);
            relay("pointermove", 1, -1);
        }
    }, true);
    var lift = function(event) {
        if (!isFinger(event))
            return;
        if (!finger || event.pointerId !== finger.id) {
            if (onCanvas(event))
                event.stopPropagation();
            return;
        }
        event.stopPropagation();
        event.preventDefault();
        follow(event);
        relay("pointerup", 0, 0);
        finger = null;
        Module.brambulyaFinishWithinGesture();
    };
    window.addEventListener("pointerup", lift, true);
    window.addEventListener("pointercancel", lift, true);
    ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function(type) {
        window.addEventListener(type, function(event) {
            if (!onCanvas(event))
                return;
            event.stopPropagation();
            if (event.cancelable)
                event.preventDefault();
        }, { capture: true, passive: false });
    });
});

} // namespace

void Wasm::installTouch()
{
    brambulya_install_touch();
}
