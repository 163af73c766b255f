/*
 * Chooses the backdrop picture from the round's level when enabled, then in each late update fits
 * it over the camera's view and centres it there.
 */
#include "scenes/background.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/textures.h"
#include "platform/transform.h"
#include "round/mainscript.h"

#include <algorithm>

int Background::PictureIndex(int level) {
    // Level 20 gives 0.99, cut to 0; level 21 gives 1.04, cut to 1.
    return static_cast<int>(static_cast<float>(level) / 20.0f - 0.01f);
}

void Background::OnEnable() {
    const mainscript* round = mainscript::Instance();
    if (!round) return;
    const int index = PictureIndex(round->currentLevel);
    if (index < 0 || index >= static_cast<int>(pictures.size())) return;
    if (auto* sprite = GetComponent<ark::SpriteRenderer>()) sprite->SetSprite(pictures[index]);
}

void Background::LateUpdate() {
    auto* sprite = GetComponent<ark::SpriteRenderer>();
    const ark::Camera* camera = ark::Camera::main();
    if (!sprite || !camera) return;
    const float viewHeight = 2 * camera->orthographicSize();
    const float viewWidth = viewHeight * camera->aspect();
    const ark::Vector2 pixels = ark::Textures::Size(sprite->sprite());
    const float pictureAspect = pixels.y > 0 ? pixels.x / pixels.y : 9.0f / 16.0f;
    // Cover the view: the picture is at least as wide and as high as what the camera sees.
    const float height = std::max(viewHeight, viewWidth / pictureAspect);
    // A view 10 high and 8 wide with a picture of aspect 0.5 gives a height of 16 and a width of
    // 8.
    sprite->SetSize({height * pictureAspect, height});
    const ark::Vector3 at = camera->transform().position();
    // Keeps its own z, so following the camera does not change its depth.
    transform().SetPosition({at.x, at.y, transform().position().z});
}
