/*
 * Reads a text script of pointer and key events and plays it into the engine's input frame by
 * frame. ParseInputScript checks each line against the state left by the lines before it and
 * returns steps in frame order. InstallScriptedInput hands them to a StepFeeder, which an
 * input-phase hook calls once a frame and which relies on that order to keep a single cursor. The
 * steps stay in design coordinates until they are fed, when they are scaled to the screen.
 */
#include "app/ScriptedInput.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/ui/EventSystem.h"

namespace tovrin::app {

namespace {

// The design resolution the scripts and the input files are written for.
constexpr float kDesignWidth = 1080.0f;
constexpr float kDesignHeight = 1920.0f;

const char* KindName(PointerStep::Kind kind) {
    switch (kind) {
        case PointerStep::Kind::Down:
            return "down";
        case PointerStep::Kind::Move:
            return "move";
        case PointerStep::Kind::Up:
            return "up";
        case PointerStep::Kind::KeyDown:
            return "key down";
        case PointerStep::Kind::KeyUp:
            return "key up";
    }
    return "?";
}

// False means either that no word is left or that the word is not a finite number; the caller
// tells the two apart. stof stops at the first character it cannot use, so comparing the used
// length refuses "12px", where 2 of 4 characters are read.
bool ReadNumber(std::istringstream& words, float& value) {
    std::string word;
    if (!(words >> word)) return false;
    std::size_t used = 0;
    try {
        value = std::stof(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size() && std::isfinite(value);
}

// Frames count from 1, so "0" is refused, as are "3.5" (stoi stops at the point) and numbers that
// overflow an int, for which stoi throws.
bool ReadFrame(const std::string& word, int& frame) {
    std::size_t used = 0;
    try {
        frame = std::stoi(word, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size() && frame >= 1;
}

// Gives for example "Input: frame 12: down at (540, 960)", with the position in design coordinates
// as the file has it, not in screen pixels.
std::string Describe(const PointerStep& step) {
    std::ostringstream text;
    text << "Input: frame " << step.frame << ": " << KindName(step.kind);
    if (step.kind == PointerStep::Kind::KeyDown || step.kind == PointerStep::Kind::KeyUp)
        text << " " << zindle::KeyName(step.key);
    if (step.position) text << " at (" << step.position->x << ", " << step.position->y << ")";
    return text.str();
}

// Feeds the steps whose frame has come, before the input's own latch in the same phase.
class StepFeeder {
  public:
    StepFeeder(std::vector<PointerStep> steps, glm::vec2 scale)
        : steps_(std::move(steps)), scale_(scale) {}

    // Counts first, so the first call is frame 1. With steps at frames 1, 3 and 3, the first call
    // feeds one, the second none and the third both, in file order.
    void Frame(zindle::Input& input) {
        ++frame_;
        for (; next_ < steps_.size() && steps_[next_].frame <= frame_; ++next_) {
            const PointerStep& step = steps_[next_];
            zindle::Log::Line(Describe(step));
            // The pointer moves before the button changes, so a press or a lift happens at the
            // step's own position. An up without a position leaves the pointer where it was.
            if (step.position) input.SetPointerPosition(*step.position * scale_);
            if (step.kind == PointerStep::Kind::Down) input.PressButton(0);
            if (step.kind == PointerStep::Kind::Up) input.ReleaseButton(0);
            if (step.kind == PointerStep::Kind::KeyDown) input.PressKey(step.key);
            if (step.kind == PointerStep::Kind::KeyUp) input.ReleaseKey(step.key);
        }
    }

  private:
    std::vector<PointerStep> steps_;
    glm::vec2 scale_;
    // Index of the first step not yet fed; it only grows, which needs steps_ sorted by frame.
    std::size_t next_ = 0;
    int frame_ = 0;
};

}  // namespace

std::vector<PointerStep> ParseInputScript(std::string_view text, const std::string& source) {
    std::vector<PointerStep> steps;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    // The pointer and key states as the lines so far leave them, used to refuse a second down or
    // an up with nothing down. The text may end with either still held.
    bool down = false;
    std::set<zindle::KeyCode> keysDown;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Throws every time, so the code after a failed check is not reached: *key below is read
        // only for a known key.
        auto fail = [&](const std::string& problem) {
            throw InputScriptError(source + ":" + std::to_string(lineNumber) + ": " + problem);
        };
        // Cut before the words are split, so a line with only a comment counts as blank. It still
        // raises lineNumber, which keeps the messages true to the file.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameWord, verb;
        if (!(words >> frameWord)) continue;
        PointerStep step;
        if (!ReadFrame(frameWord, step.frame)) fail("the frame must be a whole number from 1");
        // Equal frames are allowed: several events can share one frame.
        if (!steps.empty() && step.frame < steps.back().frame)
            fail("frame " + frameWord + " comes before the previous line's frame");
        words >> verb;
        if (verb == "key") {
            std::string name, change, extra;
            words >> name >> change;
            const auto key = zindle::KeyByName(name);
            if (!key) fail("unknown key \"" + name + "\" (names as in ZindleEngine.KeyCode)");
            if (change != "down" && change != "up") fail("a key line ends in down or up");
            if (words >> extra) fail("unexpected \"" + extra + "\"");
            const bool press = change == "down";
            // One test covers both mistakes: a down for a held key compares true with true, an up
            // for a key not held false with false.
            if (keysDown.contains(*key) == press)
                fail("key " + name +
                     (press ? " down while it is down" : " up while it is not down"));
            if (press) {
                keysDown.insert(*key);
            } else {
                keysDown.erase(*key);
            }
            step.kind = press ? PointerStep::Kind::KeyDown : PointerStep::Kind::KeyUp;
            step.key = *key;
            steps.push_back(step);
            continue;
        }
        if (verb == "down") {
            step.kind = PointerStep::Kind::Down;
        } else if (verb == "move") {
            step.kind = PointerStep::Kind::Move;
        } else if (verb == "up") {
            step.kind = PointerStep::Kind::Up;
        } else {
            fail("expected down, move, up or key after the frame, not \"" + verb + "\"");
        }
        // The rest of the line is kept as text so that a missing position can be told from a
        // malformed one: "up" alone leaves it blank, while "up abc" leaves " abc" and fails.
        std::string rest;
        std::getline(words, rest);
        std::istringstream numbers(rest);
        glm::vec2 position;
        if (ReadNumber(numbers, position.x)) {
            if (!ReadNumber(numbers, position.y)) fail("a position is two numbers: x y");
            step.position = position;
            if (std::string extra; numbers >> extra) fail("unexpected \"" + extra + "\"");
        } else if (rest.find_first_not_of(" \t\r") != std::string::npos) {
            // "\r" counts as blank because the file is read in binary, where CRLF line ends keep
            // it.
            fail("a position is two numbers: x y");
        }
        if (!step.position && step.kind != PointerStep::Kind::Up)
            fail(std::string(KindName(step.kind)) + " needs a position: x y");
        // Moves are not checked: the pointer may move with the button up or down.
        if (step.kind == PointerStep::Kind::Down) {
            if (down) fail("down while the pointer is already down");
            down = true;
        } else if (step.kind == PointerStep::Kind::Up) {
            if (!down) fail("up while the pointer is not down");
            down = false;
        }
        steps.push_back(step);
    }
    return steps;
}

std::vector<PointerStep> LoadInputScript(const std::string& path) {
    std::error_code error;
    // A separate message for a missing file. When the query itself fails, the open below decides
    // and reports.
    if (!std::filesystem::exists(path, error) && !error)
        throw InputScriptError("the input file " + path + " does not exist");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InputScriptError("the input file " + path + " cannot be read");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseInputScript(text, path);
}

void InstallScriptedInput(zindle::Engine& engine, std::vector<PointerStep> steps) {
    if (engine.HasService<zindle::Input>())
        throw std::logic_error("InstallScriptedInput: the input is installed already");
    const zindle::Application& application = zindle::Application::Of(engine);
    // On a 540 x 960 screen both factors are 0.5, so the design point (1080, 1920) lands on (540,
    // 960). The size is read once, here.
    const glm::vec2 scale{static_cast<float>(application.screenWidth()) / kDesignWidth,
                          static_cast<float>(application.screenHeight()) / kDesignHeight};
    // Shared, so that copies of the hook go on using one cursor and one frame count. The hook also
    // holds a reference to the engine, which must outlive it.
    auto feeder = std::make_shared<StepFeeder>(std::move(steps), scale);
    // Added before the input installs its latch, so a frame's steps are latched in that frame.
    engine.AddHook(zindle::FramePhase::Input,
                   [feeder, &engine] { feeder->Frame(engine.Service<zindle::Input>()); });
    zindle::ui::EventSystem::Install(engine);
}

}  // namespace tovrin::app
