/*
 * Gives user records their start values and derives a picture address and a level count from them.
 */
#include "tavosns/User.h"

#include "tavosns/SNSSettings.h"
#include "platform/GameRandom.h"

void CUser::initData() {
    email.clear();
    spareText.clear();
    photoUrl.clear();
    name.clear();
    headId = 0;
    uid = 0;
    levelCount = 0;
    arcadeLevel = 0;
    arcadeScore = 0;
    arcadeRank = 0;
    m_iType = EUSER_SERVER;
    m_i64Id = 0;
    m_vScore.fill(0);
    friendRank.fill(0);
    worldRank.fill(0);
}

void CUser::initTAVOData(const std::string& userName) {
    email.clear();
    spareText.clear();
    headId = randomHeadId();
    uid = 0;
    name = userName;
    m_iType = EUSER_SERVER;
}

int CUser::randomHeadId() {
    // Picture 11 has two chances: a first draw above 11/12 picks it outright, otherwise a second
    // draw is scaled, so 0.5 gives 6.
    const double first = static_cast<double>(gameRand()) / GAME_RAND_MAX;
    if (12.0 * first > 11.0) return 11;
    const double second = static_cast<double>(gameRand()) / GAME_RAND_MAX;
    const int head = static_cast<int>(12.0 * second);
    // A draw equal to GAME_RAND_MAX scales to 12, one past the last picture.
    return head > 11 ? 11 : head;
}

std::string CUser::facebookPictureUrl(const std::string& facebookId) {
    return CSNSSettings::getInstance().getFacebookGraphUrl() + "/" + facebookId + "/picture?type=large";
}

const std::string& CUser::getPhotoUrl() {
    // Built once and kept, so a later change of m_i64Id shows only after photoUrl is emptied.
    if (photoUrl.empty() && m_iType == EUSER_FACEBOOK)
        photoUrl = facebookPictureUrl(std::to_string(m_i64Id));
    return photoUrl;
}

int CUser::countLevels() const {
    // Searching from the top lets gaps count: scores at indexes 0 and 4 alone give 5.
    for (int i = LEVEL_COUNT - 1; i >= 0; --i) {
        if (m_vScore[static_cast<size_t>(i)] > 0) return i + 1;
    }
    return 0;
}
