#pragma once

#include <stdexcept>
#include <string>

namespace cd {

// Thrown when code reaches through an empty or destroyed reference. Guarded blocks catch it,
// log it and carry on; it never takes the process down.
class MissingReferenceError : public std::runtime_error {
  public:
    MissingReferenceError(const std::string& typeName, const std::string& field, bool destroyed)
        : std::runtime_error(Describe(typeName, field, destroyed)), typeName_(typeName), field_(field) {}

    const std::string& typeName() const { return typeName_; }
    const std::string& field() const { return field_; }

  private:
    static std::string Describe(const std::string& typeName, const std::string& field, bool destroyed) {
        std::string text = destroyed ? "The " + typeName + " has been destroyed but is still being accessed"
                                     : "No " + typeName + " is assigned";
        if (!field.empty()) text += " (field '" + field + "')";
        return text;
    }

    std::string typeName_;
    std::string field_;
};

}  // namespace cd
