// Messages sent by name to an object's components, as small typed interfaces.
// A message is a struct with a `static constexpr const char* name`; a component that handles it
// derives from Receiver<Message>. Registering a message lets it be sent by its name (animation events).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;

template <class M>
class Receiver {
 public:
  virtual ~Receiver() = default;
  virtual void receive(const M& message) = 0;
};

namespace messages {
using Sender = std::function<int(GameObject&)>;
void registerSender(std::string_view name, Sender sender);
const Sender* findSender(std::string_view name);
}  // namespace messages

/// Makes message M sendable by its name. Idempotent.
template <class M>
void registerMessage();

}  // namespace eng
