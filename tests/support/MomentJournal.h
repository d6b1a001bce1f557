#pragma once
// A behaviour that writes every engine moment it receives into a shared journal, for tests of
// moment order.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tovrin::test {

struct MomentJournal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    /// Lines starting with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> found;
        for (auto& line : lines)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
    /// Position of the first line equal to `line`, or -1.
    int IndexOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

/// Writes "<id>.<Moment>" for each moment; copies share the journal and keep the id.
class MomentRecorder : public zindle::Behaviour {
  public:
    MomentRecorder(MomentJournal* journal, std::string id)
        : journal_(journal), id_(std::move(id)) {}
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnContactBegin(const zindle::ContactInfo&) override { Note("OnContactBegin"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& moment) { journal_->Add(id_ + "." + moment); }

  private:
    MomentJournal* journal_;
    std::string id_;
};

}  // namespace tovrin::test
