// Scripted input (test library): frames of held keys, pointer, button and close request, turned
// into the messages real devices would have produced and delivered at the next pump.
#include <algorithm>
#include <vector>

#include "host_internal.h"
#include "host_testing.h"

namespace {

// One device message still to be sent: kind says which, a holds the key code or pointer x, and b
// the pointer y, with 0 where unused.
struct Pending {
  enum Kind { KEY_DOWN, KEY_UP, MOVE, BUTTON_DOWN, BUTTON_UP, CLOSE } kind;
  int a, b;
};

// Set by hostTestSetWaitHook; while it is null, waitForScriptedInput releases the scripted keys
// itself.
HostWaitHook waitHook;
void *waitContext;
// Every new frame is diffed against this; its closeRequest is stored false, so only the frame that
// sets it queues a close.
HostInputFrame current; // the last scripted frame
// Messages queued by hostTestSetInput in sending order, drained all at once by
// deliverScriptedInput.
std::vector<Pending> pending;

// Only the first keyCount codes are searched, with keyCount capped at the 16 slots of keys.
bool holds(const HostInputFrame &frame, int key) {
  return std::find(frame.keys, frame.keys + std::min(frame.keyCount, 16), key) !=
         frame.keys + std::min(frame.keyCount, 16);
}

void deliverScriptedInput();
void waitForScriptedInput();

} // namespace

void hostTestSetInput(const HostInputFrame &frame) {
  // When hostScriptActive reports no script, the seams are installed and the comparison starts
  // from an all-up frame at 0, 0, so the first frame's keys, pointer and button are queued as
  // changes.
  if (!hostScriptActive()) {
    hostTestSeams.deliverScriptedInput = deliverScriptedInput;
    hostTestSeams.waitForScriptedInput = waitForScriptedInput;
    current = HostInputFrame{};
    hostResetInputState();
  }
  // Releases are queued before presses. For example, old {65, 66} and new {66, 67} queue KEY_UP
  // 65, then KEY_DOWN 67.
  for (int i = 0; i < std::min(current.keyCount, 16); i++)
    if (!holds(frame, current.keys[i])) pending.push_back({Pending::KEY_UP, current.keys[i], 0});
  for (int i = 0; i < std::min(frame.keyCount, 16); i++)
    if (!holds(current, frame.keys[i])) pending.push_back({Pending::KEY_DOWN, frame.keys[i], 0});
  if (frame.mouseX != current.mouseX || frame.mouseY != current.mouseY)
    pending.push_back({Pending::MOVE, frame.mouseX, frame.mouseY});
  // The button message is queued after the move and carries the new frame's pointer position.
  if (frame.leftButton != current.leftButton)
    pending.push_back(
        {frame.leftButton ? Pending::BUTTON_DOWN : Pending::BUTTON_UP, frame.mouseX, frame.mouseY});
  if (frame.closeRequest) pending.push_back({Pending::CLOSE, 0, 0});
  current = frame;
  // This keeps the release frame that waitForScriptedInput builds from current from requesting a
  // close again.
  current.closeRequest = false;
}

void hostTestStopInput() {
  hostTestSeams.deliverScriptedInput = nullptr;
  hostTestSeams.waitForScriptedInput = nullptr;
  // Messages not yet sent are discarded.
  pending.clear();
  hostResetInputState();
}

void hostTestSetWaitHook(HostWaitHook hook, void *context) {
  waitHook = hook;
  waitContext = context;
}

namespace {

void deliverScriptedInput() {
  std::vector<Pending> batch;
  // The queue is swapped out before sending, so input queued while this batch is handled waits for
  // the next pump.
  batch.swap(pending);
  for (const Pending &p : batch) {
    // The newest window is looked up for each message because CLOSE closes every window; once none
    // is open, the rest of the batch is dropped.
    HostWindow *window = hostNewestWindow();
    if (!window) return;
    switch (p.kind) {
    case Pending::KEY_DOWN: hostSendKey(window, p.a, true); break;
    case Pending::KEY_UP: hostSendKey(window, p.a, false); break;
    case Pending::MOVE:
      hostDeliverInput(window, WM_MOUSEMOVE, hostMouseFlags(), hostPointLParam(p.a, p.b));
      break;
    case Pending::BUTTON_DOWN:
      // The left-button bit is set on press and cleared on release, so each message reports the
      // button's new state.
      hostDeliverInput(window, WM_LBUTTONDOWN, hostMouseFlags() | MK_LBUTTON,
                       hostPointLParam(p.a, p.b));
      break;
    case Pending::BUTTON_UP:
      hostDeliverInput(window, WM_LBUTTONUP, hostMouseFlags() & ~MK_LBUTTON,
                       hostPointLParam(p.a, p.b));
      break;
    case Pending::CLOSE: hostCloseAll(); break;
    }
  }
}

void waitForScriptedInput() {
  if (waitHook) {
    waitHook(waitContext);
  } else {
    // The current frame is fed again with no keys held, which queues one key-up per held key and
    // leaves the pointer and button as they are. The pump below then delivers those messages.
    HostInputFrame released = current;
    released.keyCount = 0;
    hostTestSetInput(released);
  }
  hostPumpEvents();
}

} // namespace
