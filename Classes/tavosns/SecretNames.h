#pragma once
// Which named values are secrets that no log may show: passwords, sessions and their cookies,
// tokens, security codes and the device id, which is the only proof that a guest account is
// the player's (whoever knows it can log in as the player). One list for the request log's
// form fields and for the answers' JSON members.

#include <string>

namespace secretnames {

// True when the name (any case) holds one of the secret words.
bool isSecretName(const std::string& name);

} // namespace secretnames
