// SPDX-License-Identifier: Apache-2.0
// Field tables over parsed answers, the member list written from the same
// table, and the lists handed to callers.
#include <json-c/json.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "common/fields.h"
#include "common/json_answer.h"
#include "common/lists.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"

namespace {

struct Record {
  int32_t bars;
  char name[8];
  int32_t state;
  int32_t roam;
  int32_t spare;
};

const char* const kStates[] = {"idle", "busy", "done"};

const kvd::Field kFields[] = {
    KVD_NUMBER_FIELD(Record, bars),
    KVD_TEXT_FIELD(Record, name),
    {KVD_FIELD(Record, state), kvd::FieldKind::kPosition, 8, kStates},
    {KVD_FIELD(Record, roam), kvd::FieldKind::kPositionIfFound, 8, kStates},
    {"extra", 0, kvd::FieldKind::kListed},
    {"bars", offsetof(Record, spare), kvd::FieldKind::kNumber, 0, {}, false, false},
};

Record Untouched() { return Record{-1, "old", -1, -1, -1}; }

TEST(Fields, FillARecordByKind) {
  kvd::JsonAnswer answer(
      R"({"bars":"3","name":"abcdefghij","state":"done","roam":"done","extra":1})");
  Record r = Untouched();
  EXPECT_TRUE(kvd::ReadFields(answer, &r, kFields));
  EXPECT_EQ(r.bars, 3);
  EXPECT_STREQ(r.name, "\"abcdef") << "cut to the field, with the opening quote";
  EXPECT_EQ(r.state, 2);
  EXPECT_EQ(r.roam, 2);
  EXPECT_EQ(r.spare, 3) << "a member read into two fields";
}

TEST(Fields, UnknownWordsEmptyNumbersAndMissingMembers) {
  kvd::JsonAnswer odd(R"({"bars":"","name":"","state":"gone","roam":"gone"})");
  Record r = Untouched();
  EXPECT_TRUE(kvd::ReadFields(odd, &r, kFields));
  EXPECT_EQ(r.bars, -1) << "an empty number keeps the field";
  EXPECT_STREQ(r.name, "");
  EXPECT_EQ(r.state, 0) << "a word not in the table is position 0";
  EXPECT_EQ(r.roam, -1) << "kept when the word is not there";

  kvd::JsonAnswer partial(R"({"name":"x"})");
  r = Untouched();
  EXPECT_FALSE(kvd::ReadFields(partial, &r, kFields));
  EXPECT_STREQ(r.name, "x") << "found members are still stored";
  EXPECT_EQ(r.bars, -1);
  EXPECT_EQ(r.state, -1);

  const kvd::Field optional[] = {{KVD_FIELD(Record, bars), kvd::FieldKind::kNumber, 0, {}, false}};
  EXPECT_TRUE(kvd::ReadFields(partial, &r, optional)) << "a member that does not count";
  EXPECT_FALSE(kvd::ReadFields(kvd::JsonAnswer("not json"), &r, kFields));
}

TEST(Fields, MemberListComesFromTheTable) {
  char buffer[100];
  kvd::Body body(buffer, sizeof buffer);
  kvd::GetFields(body, kFields).Raw("multi_data", "1");
  EXPECT_STREQ(buffer, "cmd=bars,name,state,roam,extra&multi_data=1");
}

TEST(Fields, SecretMembersAreMaskedInAnswers) {
  kvdtest::FakeWebServer server;
  server.On("FieldsTestKey", kvdtest::Json(R"({"FieldsTestKey":"hunter2"})"));
  struct Key {
    char key[16];
  };
  const kvd::Field fields[] = {
      {"FieldsTestKey", offsetof(Key, key), kvd::FieldKind::kText, 16, {}, true, true, true}};
  char buffer[100];
  kvd::Body body(buffer, sizeof buffer);
  kvd::GetFields(body, fields);
  HttpResponse response{};
  ASSERT_EQ(PostJson(buffer, &response, HTTP_REQUEST_GET), 1);
  EXPECT_NE(kvdtest::LogText().find(R"("FieldsTestKey":"*******")"), std::string::npos)
      << kvdtest::LogText();
  EXPECT_EQ(kvdtest::LogText().find("hunter2"), std::string::npos);
}

struct Host {
  char name[8];
  char mac[4];
};
// The count and the entries share one allocation, so a single free releases the whole list.
struct HostList {
  int32_t count;
  Host entries[];
};
// The offsets are relative to one Host, so the same table serves for each entry of the list.
const kvd::Field kHostFields[] = {KVD_TEXT_FIELD(Host, name), KVD_TEXT_FIELD(Host, mac)};
const kvd::ListBound kRoomy{10, "test", "parser"};

TEST(BlockList, CountThenEntriesInAnswerOrder) {
  kvd::JsonAnswer answer(
      R"({"hosts":[{"name":"one","mac":"aabbcc"},{"mac":"d"},{"name":"three-long"}],"n":1})");
  // The caller owns the returned block and releases it with std::free.
  HostList* list = kvd::ReadBlockList<HostList>(kvd::Array(answer, "hosts"), kHostFields, kRoomy);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 3);
  EXPECT_STREQ(list->entries[0].name, "one");
  // The field holds three characters and the terminator, so the cut text is the opening quote and
  // two letters.
  EXPECT_STREQ(list->entries[0].mac, "\"aa");
  EXPECT_STREQ(list->entries[1].name, "") << "a missing member leaves the field empty";
  EXPECT_STREQ(list->entries[1].mac, "d");
  EXPECT_STREQ(list->entries[2].name, "\"three-");
  std::free(list);

  // A member of the wrong type and an absent one both give null, so the caller cannot tell them
  // apart.
  EXPECT_EQ(kvd::Array(answer, "n"), nullptr) << "not an array";
  EXPECT_EQ(kvd::Array(answer, "none"), nullptr);
  // A null array makes an empty list and not a failure. The result is still a real block with
  // count 0 that has to be freed.
  HostList* empty = kvd::ReadBlockList<HostList>(nullptr, kHostFields, kRoomy);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count, 0);
  std::free(empty);
  // A negative count is refused before there is anything to free.
  EXPECT_EQ(kvd::NewBlockList<HostList>(-1), nullptr);
}

struct Node {
  int32_t id;
  char text[8];
  Node* next;
};
// next has no row because it is not part of the answer; the chain sets the links itself.
const kvd::Field kNodeFields[] = {KVD_NUMBER_FIELD(Node, id), KVD_TEXT_FIELD(Node, text)};

int g_released = 0;
void CountingRelease(Node* head) {
  // Counting has to come before FreeChain, because the next pointers cannot be read once the nodes
  // are freed.
  for (Node* n = head; n != nullptr; n = n->next) ++g_released;
  kvd::FreeChain(head);
}

TEST(NodeChain, BuiltInOrderAndHandedOut) {
  kvd::JsonAnswer answer(R"({"list":[{"id":"5","text":"a"},{"id":"7"},{"text":"c"}]})");
  kvd::NodeChain<Node> chain;
  // The second and third elements each lack a member, so ReadFields returns false for them. The
  // callback ignores that and returns true, as a false would end the reading.
  ASSERT_TRUE(
      kvd::AppendElements(chain, kvd::Array(answer, "list"), kRoomy, [](json_object* e, Node* n) {
        kvd::ReadFields(e, n, kNodeFields);
        return true;
      }));
  EXPECT_EQ(chain.size(), 3);
  // Take hands the nodes to the caller and leaves the chain empty, so the chain's destructor has
  // nothing to release and the caller must free them.
  Node* head = chain.Take();
  EXPECT_EQ(chain.head(), nullptr);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->id, 5);
  EXPECT_STREQ(head->text, "a");
  EXPECT_EQ(head->next->id, 7);
  EXPECT_STREQ(head->next->next->text, "c");
  EXPECT_EQ(head->next->next->next, nullptr);
  kvd::FreeChain(head);
  // Freeing an empty chain is allowed, so callers need no null check.
  kvd::FreeChain<Node>(nullptr);
}

TEST(NodeChain, FailurePartWayReleasesTheWholeChain) {
  kvd::JsonAnswer answer(R"({"list":[{"id":"1"},{"id":"2"},{"id":"3"},{"id":"4"}]})");
  // The counter is shared by the whole program, so it is reset before it is used.
  g_released = 0;
  {
    kvd::NodeChain<Node> chain(CountingRelease);
    int filled = 0;
    // The callback returns true for elements 1 and 2 and false for 3. The node is linked before it
    // is filled, so the failing one is counted too, and the fourth element is never reached.
    EXPECT_FALSE(kvd::AppendElements(chain, kvd::Array(answer, "list"), kRoomy,
                                     [&](json_object*, Node*) { return ++filled < 3; }));
    EXPECT_EQ(chain.size(), 3) << "stops at the failing element";
  }
  // The destructor at the end of the block released the chain with the given function, including
  // the node whose filling failed.
  EXPECT_EQ(g_released, 3);
  {
    kvd::NodeChain<Node> taken(CountingRelease);
    taken.Append();
    // A single node without further links can go straight to std::free, which does not pass
    // through the counting function.
    std::free(taken.Take());
  }
  EXPECT_EQ(g_released, 3) << "a chain handed out is not released";
}

}  // namespace
