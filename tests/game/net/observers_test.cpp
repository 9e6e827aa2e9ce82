// The observer subjects: order, duplicates, and observers that delete themselves or others
// while they are being told.
#include "net/ActionTable.h"
#include "net/NetworkObserver.h"
#include "net/Subject.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks that observers are told in order, that duplicates follow each subject's own rule, and
// that a walk survives observers being removed from inside a notification. The recorders that
// share one journal make the order between observers visible as plain strings, such as "a:15:7"
// for name, action and error code. Each observer writes its record first and then runs an optional
// hook, and the tests use the hook to change the subject in mid-walk. The last test stands apart
// and looks up request paths by action id.
struct RecordingObserver : INetworkObserver {
    RecordingObserver(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    void OnNetworkNotify(int action, STNotifyState state) override {
        journal.push_back(name + ":" + std::to_string(action) + ":" +
                          std::to_string(state.errCode));
        if (onNotify) onNotify();
    }
    std::string name;
    // Held by reference, so several observers write into one list. The vector must outlive them,
    // which is why the tests declare it first.
    std::vector<std::string>& journal;
    std::function<void()> onNotify;
};

TEST(NetworkSubjectTest, TellsInOrderOnceEachAndSurvivesDeletesDuringTheWalk) {
    std::vector<std::string> journal;
    CNetworkSubject subject;
    RecordingObserver a("a", journal), b("b", journal), c("c", journal);
    subject.AddNetworkObserver(&a);
    subject.AddNetworkObserver(&b);
    subject.AddNetworkObserver(&a); // already there: one entry
    subject.AddNetworkObserver(&c);
    // b leaves from inside its own notification, and takes c out too.
    b.onNotify = [&] {
        subject.DelNetworkObserver(&b, true);
        subject.DelNetworkObserver(&c);
    };
    STNotifyState state;
    state.errCode = 7;
    subject.NotifyNetworkObserver(15, state);
    // The list was a, b, c. While b is being told it drops itself and c, so the walk ends after b
    // and c leaves no line.
    EXPECT_EQ((std::vector<std::string>{"a:15:7", "b:15:7"}), journal);
    journal.clear();
    // A second walk shows that the removals last and were not merely skipped once: only a remains.
    subject.NotifyNetworkObserver(4, state);
    EXPECT_EQ((std::vector<std::string>{"a:4:7"}), journal);
    EXPECT_EQ(1u, subject.GetNetworkObserverCount());
}

TEST(DownloadSubjectTest, SameRulesAsTheNetworkSubject) {
    std::vector<std::string> journal;
    CDownloadSubject subject;
    RecordingObserver a("a", journal), b("b", journal);
    subject.AddDownloadObserver(&a);
    subject.AddDownloadObserver(&b);
    subject.AddDownloadObserver(&b);
    // Here the first entry removes itself. The walk must still reach b in the same round, so 12 is
    // heard by both and 13 by b alone. The double add of b yields one line per round.
    a.onNotify = [&] { subject.DelDownloadObserver(&a); };
    subject.NotifyDownloadObserver(12, STNotifyState{true, 0, -1, -1});
    subject.NotifyDownloadObserver(13, STNotifyState{true, 0, -1, -1});
    EXPECT_EQ((std::vector<std::string>{"a:12:0", "b:12:0", "b:13:0"}), journal);
}

struct CountingObserver : Observer {
    void OnNotify(int event, int param) override {
        // Packs both numbers into one int: event 9 with param 0 gives 900, event 3 with param 1
        // gives 301. Pairs stay distinct while param is between 0 and 99.
        events.push_back(event * 100 + param);
        if (onNotify) onNotify();
    }
    std::vector<int> events;
    std::function<void()> onNotify;
};

TEST(SubjectTest, DuplicatesAreToldTwiceAndDeleteRemovesOneEntry) {
    CSubject subject;
    CountingObserver first, second;
    subject.AddObserver(&first);
    subject.AddObserver(&first);
    subject.AddObserver(&second);
    subject.NotifyObserver(9, 0);
    EXPECT_EQ((std::vector<int>{900, 900}), first.events);
    // Unlike the two subjects above, this one holds first twice. One delete takes out one entry,
    // so the next event adds a single 301 instead of two.
    subject.DelObserver(&first);
    // An observer that removes another during the walk: the removed one is not told.
    first.onNotify = [&] { subject.DelObserver(&second); };
    subject.NotifyObserver(3, 1);
    EXPECT_EQ((std::vector<int>{900, 900, 301}), first.events);
    EXPECT_EQ((std::vector<int>{900}), second.events);
}

TEST(ActionTableTest, PathsOfTheActions) {
    // Ids may share a path, as 29 and 30 do, so a path does not identify its action. A failure
    // therefore prints the id.
    const std::vector<std::pair<int, std::string>> cases = {{0, ""},
                                                            {1, "login.action"},
                                                            {4, "uploadscore28.action"},
                                                            {14, ""},
                                                            {15, "getmyworldsortbypage26.action"},
                                                            {18, "fbuploadimg!upload.action"},
                                                            {29, "getsortbylevel.action"},
                                                            {30, "getsortbylevel.action"},
                                                            {31, "logintest29.action"},
                                                            {33, "loginbingfb.action"},
                                                            {34, ""},
                                                            {-1, ""}};
    for (const auto& [id, path] : cases)
        EXPECT_EQ(path, GetActionPath(id)) << id;
}

} // namespace
