#pragma once
// Pointer (mouse and touch as one) and keys, read once per frame. The window layer feeds real
// events; tests and the headless runner feed scripted ones. Both go through the same calls.
#include "platform/math.h"

#include <functional>

namespace ark {

enum class KeyCode { Escape, Space, Return, W, L, D, M, F1, Count };

class Input {
  public:
    // Reading (game code). Positions are in screen pixels, origin at the bottom left.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);

    // Feeding (window layer, tests). Takes effect at the next frame's input step.
    static void FeedPointer(Vector2 screenPosition, bool down);
    static void FeedPointerMove(Vector2 screenPosition);
    static void FeedKey(KeyCode key, bool down);
    /// Puts the pointer at a screen point at once, between frames, leaving the buttons and the
    /// queue alone: for tools that ask the game what it would do with the pointer there.
    static void MovePointerNow(Vector2 screenPosition);
};

/// Whether the pointer is over a user-interface element. The UI layer installs the test.
class EventSystem {
  public:
    static bool IsPointerOverGameObject();
    static void SetPointerOverTest(std::function<bool(Vector2 screen)> test);
};

}  // namespace ark
