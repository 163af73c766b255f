#pragma once
// The round's start and end panels: the tutorial page of the levels that teach something, the
// short panel before it, and the win banner.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/sequence.h"

#include <string>
#include <vector>

namespace ark {
class Text;
class UiImage;
}  // namespace ark

class Tutorial final : public ark::Component {
  public:
    static constexpr int kPages = 13;
    /// Seconds after which a page starts the round by itself; 0 waits for the player. Runs
    /// without a player (headless) set it, so they never wait forever.
    static inline float autoPlayAfter = 0;
    ark::Handle<ark::Text> label;
    ark::Handle<ark::UiImage> picture;
    /// Parallel lists of the pages' captions and pictures.
    std::vector<std::string> labels;
    std::vector<std::string> pictures;

    /// The page of a level: levels 1-8 pages 0-7; 11, 15, 17, 26 and 41 pages 8-12; -1 for
    /// every other level.
    static int PageFor(int level);
    /// The page shown, -1 before it was first shown or when the level has none.
    int page() const { return page_; }

    /// The first time it is shown: the level's page, or on a level without one the round
    /// starts at once and the panel goes.
    void OnEnable() override;
    /// A page goes as soon as the round has started by another way.
    void Update() override;

  private:
    int page_ = -1;
    bool shown_ = false;
    bool leave_ = false;
    float shownAt_ = 0;
};

/// A panel that ends on its own after showTime seconds.
class TimedPanel : public ark::Component {
  public:
    float showTime = 1.5f;
    void OnEnable() override;
    /// The panel's end: what follows it, and the panel goes.
    virtual void Stop() = 0;

  private:
    ark::Sequence Run();
};

/// A short panel before the tutorial.
class PreTutorial final : public TimedPanel {
  public:
    /// The tutorial state (played as Playing) and the panel goes.
    void Stop() override;
};

/// The win banner; when it ends the win menu follows.
class PreWinBanner final : public TimedPanel {
  public:
    void Stop() override;
};
