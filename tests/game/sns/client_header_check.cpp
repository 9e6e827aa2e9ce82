// The game-server client's header is what the scenes, the social layers and the tests see of
// the client: it must not bring the JSON library of the answers along. The build of this file
// fails when it does.
#include "tavosns/SNSManager.h"

#ifdef RAPIDJSON_RAPIDJSON_H_
#error "tavosns/SNSManager.h brings in the JSON library; keep the answers' JSON in SNSReplies.cpp"
#endif
