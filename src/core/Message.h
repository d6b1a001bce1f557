/*
 * Splits a notification into the interface its receivers see and the one class that stores the
 * values. The name is set at construction and has no setter, while body and type can be replaced
 * through the interface.
 */
#pragma once
// Notifications: a name with an optional text body and an optional sub-type.

#include <optional>
#include <string>

namespace tovrin {

class IMessage {
  public:
    // Virtual, so that a message deleted through an IMessage pointer is destroyed as its real
    // class.
    virtual ~IMessage() = default;
    virtual const std::string& Name() const = 0;
    virtual const std::optional<std::string>& Body() const = 0;
    virtual void SetBody(std::optional<std::string> body) = 0;
    virtual const std::optional<std::string>& Type() const = 0;
    virtual void SetType(std::optional<std::string> type) = 0;
    virtual std::string ToString() const = 0;
};

class Message : public IMessage {
  public:
    explicit Message(std::string name, std::optional<std::string> body = std::nullopt,
                     std::optional<std::string> type = std::nullopt);

    /// "Notification Name: <name>\nBody:<body or null>\nType:<type or null>".
    std::string ToString() const override;
    const std::string& Name() const override { return m_name; }
    // Refers to the stored value: it lasts only as long as the message and shows later SetBody
    // calls. No value differs from an empty text.
    const std::optional<std::string>& Body() const override { return m_body; }
    void SetBody(std::optional<std::string> body) override { m_body = std::move(body); }
    const std::optional<std::string>& Type() const override { return m_type; }
    void SetType(std::optional<std::string> type) override { m_type = std::move(type); }

  private:
    std::string m_name;
    std::optional<std::string> m_type;
    std::optional<std::string> m_body;
};

}  // namespace tovrin
