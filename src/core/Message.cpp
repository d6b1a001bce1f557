/*
 * Builds a notification by moving its parts in, and renders it as text in which an absent body or
 * type reads "null" while an empty one stays blank.
 */
#include "core/Message.h"

namespace tovrin {

Message::Message(std::string name, std::optional<std::string> body, std::optional<std::string> type)
    : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

std::string Message::ToString() const {
    return "Notification Name: " + m_name + "\nBody:" + m_body.value_or("null") +
           "\nType:" + m_type.value_or("null");
}

}  // namespace tovrin
