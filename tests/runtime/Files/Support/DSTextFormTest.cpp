/*
 * Checks the hexadecimal text form in which lists, maps, grids, stacks, queues and priority queues
 * are written and read back. A structure is created by index, looked up as a pointer, filled, and
 * turned into text by WriteText; ReadText fills another one from such a text and answers whether
 * it accepted it. The current form is little-endian: a version word, the header counts, then the
 * values, each led by a kind word. Some texts come from a writer and some are spelled out by hand,
 * so that older layouts and damaged input are covered too.
 */
#include "runtime/Files/Support/DSTextForm.h"

#include <string>

#include "DSTestSupport.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSStackQueue.h"
#include "runtime/Files/Support/MemoryStream.h"

using namespace ds_test;
using namespace value_test;

namespace {

class DSTextFormTest : public DSTest {
 protected:
  // Creation answers only an index; the lookup turns it into the pointer the tests work on.
  CDS_List* NewList() { return DS_FindList(DS_ListCreateIndex()); }
  CDS_Map* NewMap() { return DS_FindMap(DS_MapCreateIndex(0)); }
  // The parameter gives a temporary such as Number(1) a name, because Add needs an address.
  void Add(CDS_List* list, Value value) { list->Add(&value.v); }
};

std::string Repeat(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

}  // namespace

// Pins the bytes themselves. A round trip alone would not notice a writer and a reader that are
// wrong in the same way.
TEST_F(DSTextFormTest, WritersProduceTheExactHexTexts) {
  // 2F010000 is 303, the version of a list, with its lowest byte first; the zero word after it is
  // the count.
  EXPECT_EQ(Take(NewList()->WriteText()), "2F01000000000000");
  EXPECT_EQ(Take(NewMap()->WriteText()), "9301000000000000");

  CDS_List* one = NewList();
  Add(one, Number(1));
  // Version 303, count 1, kind 0 for a number, then the eight bytes of the double: 1.0 is
  // 3FF0000000000000, so it appears as 000000000000F03F.
  EXPECT_EQ(Take(one->WriteText()), "2F0100000100000000000000000000000000F03F");

  CDS_List* text = NewList();
  Add(text, String("abc"));
  // Kind 1 is followed by the length 3 and the three characters; no terminator is written.
  EXPECT_EQ(Take(text->WriteText()), "2F010000010000000100000003000000616263");

  CDS_List* mixed = NewList();
  Add(mixed, Int32(5));
  Add(mixed, Undefined());
  // The two fives mean different things: the first is the payload of the int32 (kind 7), the
  // second is the kind word of undefined, which has no payload.
  EXPECT_EQ(Take(mixed->WriteText()), "2F01000002000000070000000500000005000000");

  CDS_Grid* grid = DS_FindGrid(DS_GridCreateFast(2, 1));
  RValue_FromReal(grid->Cell(0, 0), 1);
  RValue_FromReal(grid->Cell(1, 0), 2);
  // Version 603, width 2, height 1, and then the cells 1.0 and 2.0, each with its own kind word.
  EXPECT_EQ(Take(grid->WriteText()),
            "5B020000020000000100000000000000000000000000F03F000000000000000000000040");
}

TEST_F(DSTextFormTest, EveryKindOfStructureReadsBackWhatItWrote) {
  CDS_List* list = NewList();
  Value array = NewArray();
  // Only the second element is set, so the array also carries one element just as Grow left it.
  array->arr->Grow(2);
  RValue_InitString(array->arr->ElementAt(1), "inner");
  Add(list, array);
  Add(list, Int64(-5));
  Add(list, Bool(1));
  Add(list, String(""));
  Value ref = Ref(100042);
  Add(list, ref);
  std::string listText = Take(list->WriteText());
  CDS_List* listCopy = NewList();
  ASSERT_TRUE(listCopy->ReadText(listText.c_str(), false));
  // Comparing the texts covers the int64, the bool, the empty string and the reference, which get
  // no check of their own below.
  EXPECT_EQ(Take(listCopy->WriteText()), listText);
  // The capacity is exactly the number of values read, five here.
  EXPECT_EQ(listCopy->capacity, 5);
  ASSERT_EQ(RValue_Kind(&listCopy->items[0]), KIND_ARRAY);
  EXPECT_EQ(TextOf(listCopy->items[0].arr->ElementAt(1)), "inner");
  EXPECT_NE(listCopy->proxy, nullptr);  // an array arrived

  CDS_Queue* queue = DS_FindQueue(DS_QueueCreateIndex());
  for (int i = 0; i < 5; ++i) {
    Value v = Number(i);
    queue->Enqueue(&v);
  }
  Value out = Undefined();
  // Taking 0 out leaves the head at 1 and the end at 5. With the head still at 0, a reader that
  // lost it would go unnoticed.
  queue->Dequeue(&out);
  std::string queueText = Take(queue->WriteText());
  CDS_Queue* queueCopy = DS_FindQueue(DS_QueueCreateIndex());
  ASSERT_TRUE(queueCopy->ReadText(queueText.c_str(), false));
  // The queue's text carries its positions and its allocated size as well as its values, so the
  // copy has the same head, end and capacity and its front is 1.
  EXPECT_EQ(queueCopy->head, 1);
  EXPECT_EQ(queueCopy->end, 5);
  EXPECT_EQ(queueCopy->capacity, 16);
  EXPECT_EQ(queueCopy->Head()->real, 1.0);

  CDS_Priority* priority = DS_FindPriority(DS_PriorityCreateIndex());
  Value a = String("a");
  Value nine = Number(9);
  priority->Add(&a, &nine);
  CDS_Priority* priorityCopy = DS_FindPriority(DS_PriorityCreateIndex());
  // The string made by Take lives until the whole condition is evaluated, so the pointer from
  // c_str() stays valid during the read.
  ASSERT_TRUE(priorityCopy->ReadText(Take(priority->WriteText()).c_str(), false));
  EXPECT_EQ(TextOf(priorityCopy->FindMax()), "a");
  // The copy's value was built from the text, so finding it with the original "a" shows that
  // strings are matched by content.
  EXPECT_EQ(priorityCopy->FindPriority(&a)->real, 9.0);

  CDS_Stack* stack = DS_FindStack(DS_StackCreateFast());
  stack->Push(&a);
  CDS_Stack* stackCopy = DS_FindStack(DS_StackCreateFast());
  ASSERT_TRUE(stackCopy->ReadText(Take(stack->WriteText()).c_str(), false));
  EXPECT_EQ(TextOf(stackCopy->Top()), "a");

  CDS_Grid* grid = DS_FindGrid(DS_GridCreateFast(2, 3));
  RValue_InitString(grid->Cell(1, 2), "corner");
  // The copy starts with another size, so the read has to take over the width and height too; cell
  // (1, 2) is the last one of a 2 by 3 grid.
  CDS_Grid* gridCopy = DS_FindGrid(DS_GridCreateFast(1, 1));
  ASSERT_TRUE(gridCopy->ReadText(Take(grid->WriteText()).c_str(), false));
  EXPECT_EQ(gridCopy->width, 2);
  EXPECT_EQ(gridCopy->height, 3);
  EXPECT_EQ(TextOf(gridCopy->Cell(1, 2)), "corner");

  CDS_Map* map = NewMap();
  for (const char* key : {"x", "y", "z"}) {
    Value k = String(key);
    map->Add(&k, &nine);
  }
  std::string mapText = Take(map->WriteText());
  CDS_Map* mapCopy = NewMap();
  ASSERT_TRUE(mapCopy->ReadText(mapText.c_str()));
  EXPECT_EQ(Take(mapCopy->WriteText()), mapText);  // same bucket count, same order
}

TEST_F(DSTextFormTest, NestedMarksAreNotWrittenSoNotRead) {
  CDS_Map* map = NewMap();
  int32_t list = DS_ListCreateIndex();
  Value key = String("k");
  Value id = Number(list);
  map->AddNested(&key, &id, DS_MARK_LIST);
  std::string text = Take(map->WriteText());
  // The expected text comes from a map holding the same key and number added without a mark, so
  // equality shows that the mark leaves no trace.
  EXPECT_EQ(text, Take([&] {
              CDS_Map* plain = NewMap();
              plain->Add(&key, &id);
              return plain->WriteText();
            }()));
  CDS_Map* copy = NewMap();
  ASSERT_TRUE(copy->ReadText(text.c_str()));
  // Compares the raw kind field instead of going through RValue_Kind, so any extra bit in it would
  // fail the test.
  EXPECT_EQ(copy->Find(&key)->value.kind, KIND_NUMBER);
}

TEST_F(DSTextFormTest, WrongVersionsLeaveTheStructureOrEmptyAMap) {
  CDS_Stack* stack = DS_FindStack(DS_StackCreateFast());
  Value v = Number(1);
  stack->Push(&v);
  std::string stackText = Take(stack->WriteText());
  CDS_List* list = NewList();
  Add(list, Number(8));
  // The stack's text opens with a version a list does not accept, so the list still holds its 8
  // afterwards.
  EXPECT_FALSE(list->ReadText(stackText.c_str(), false));
  EXPECT_EQ(list->count, 1);
  EXPECT_EQ(list->items[0].real, 8.0);

  CDS_Map* map = NewMap();
  map->Add(&v, &v);
  // A map behaves differently: it loses its pair even though the text is refused, so a caller
  // cannot count on the old contents after a failed read.
  EXPECT_FALSE(map->ReadText(Take(list->WriteText()).c_str()));
  EXPECT_EQ(map->GetCount(), 0);
}

TEST_F(DSTextFormTest, HexIsReadInEitherCaseAndAnOddLastDigitIsDropped) {
  CDS_List* list = NewList();
  ASSERT_TRUE(list->ReadText("2f0100000100000000000000000000000000f03f", false));
  EXPECT_EQ(list->items[0].real, 1.0);
  CDS_List* odd = NewList();
  // Seventeen digits give eight whole bytes, the version and a count of 0. The last F forms no
  // byte, and none is needed.
  EXPECT_TRUE(odd->ReadText("2F01000000000000F", false));
  EXPECT_EQ(odd->count, 0);
}

TEST_F(DSTextFormTest, OldMapFormHoldsHexKeysAndValues) {
  CDS_Map* map = NewMap();
  // The fields are a type digit, the key and the value. Digit 1 means a string key with a number
  // value; the number has its highest digits first, unlike the newer form.
  ASSERT_TRUE(map->ReadText("1:6B6579:3FF0000000000000"));
  ASSERT_EQ(map->GetCount(), 1);
  const CDS_MapEntry* entry = map->FindFirst();
  EXPECT_EQ(TextOf(&entry->key), "key");
  EXPECT_EQ(entry->value.real, 1.0);

  // Commas separate the entries. In the type digit, 1 stands for a string key and 2 for a string
  // value, so 3 is both and 0 neither. The count of 3 below shows that the entry read before is
  // gone.
  ASSERT_TRUE(map->ReadText("2:3FF0:6869,3:61:6263,0:4000000000000000:4000000000000000"));
  EXPECT_EQ(map->GetCount(), 3);
  Value one = Number(1);
  EXPECT_EQ(TextOf(&map->Find(&one)->value), "hi");  // "3FF0" fills the high bytes
  Value a = String("a");
  EXPECT_EQ(TextOf(&map->Find(&a)->value), "bc");
}

TEST_F(DSTextFormTest, OlderLayoutsAndTheLegacyForm) {
  CDS_List* rows = NewList();
  // Version 301: an array is always rows; an int32 reads nothing and keeps a zero payload.
  ASSERT_TRUE(rows->ReadText(
      "2D010000" "02000000"
      "02000000" "02000000" "01000000" "00000000000000000000F03F" "00000000"
      "07000000",
      false));
  ASSERT_EQ(rows->count, 2);
  // The array holds two rows: the first has length 1 and the number 1.0, the second has length 0.
  // Each row becomes an array of its own inside the outer one.
  RefDynamicArrayOfRValue* outer = rows->items[0].arr;
  ASSERT_EQ(outer->Length(), 2);
  EXPECT_EQ(outer->ElementAt(0)->arr->ElementAt(0)->real, 1.0);
  EXPECT_EQ(outer->ElementAt(1)->arr->Length(), 0);
  EXPECT_EQ(RValue_Kind(&rows->items[1]), KIND_INT32);

  CDS_List* flat = NewList();
  // Version 302: a count of 1 is followed by a length and a one-dimensional array.
  ASSERT_TRUE(flat->ReadText("2E010000" "01000000" "02000000" "01000000" "02000000"
                             "05000000" "05000000",
                             false));
  // The count of 1 does not become an outer array: the value itself has length 2, filled by the
  // two undefined kind words.
  ASSERT_EQ(RValue_Kind(&flat->items[0]), KIND_ARRAY);
  EXPECT_EQ(flat->items[0].arr->Length(), 2);

  CDS_List* legacy = NewList();
  // The flag selects this form, as the version is 303 here too. Each value has the same record:
  // kind, double, string length and string bytes, so a number carries a length of 0 and a string a
  // double of 0.
  ASSERT_TRUE(legacy->ReadText("2F010000" "02000000"
                               "00000000" "000000000000F03F" "00000000"
                               "01000000" "0000000000000000" "02000000" "6869",
                               true));
  ASSERT_EQ(legacy->count, 2);
  EXPECT_EQ(legacy->items[0].real, 1.0);
  EXPECT_EQ(TextOf(&legacy->items[1]), "hi");
}

TEST_F(DSTextFormTest, UnsupportedKindsAreNamedOnTheDebugConsole) {
  CDS_List* list = NewList();
  Value vec;
  vec->i64 = 0;
  vec->kind = KIND_VEC3;
  list->Add(&vec);
  // The kind word 4 is still written, without a payload. The reader likewise takes no payload for
  // it and yields undefined, so both stay in step.
  EXPECT_EQ(Take(list->WriteText()), "2F0100000100000004000000");
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0], "Attempting to WriteValue for unsupported type 4\n");
  CDS_List* read = NewList();
  ASSERT_TRUE(read->ReadText("2F0100000100000004000000", false));
  EXPECT_EQ(RValue_Kind(&read->items[0]), KIND_UNDEFINED);
  EXPECT_EQ(debug.lines.back(), "Attempting to ReadValue for unsupported type 4\n");
}

TEST_F(DSTextFormTest, AnArrayThatHoldsItselfStillWritesAReadableText) {
  Value array = NewArray();
  array->arr->Grow(1);
  // The array becomes its own first element, so following the elements never ends by itself. The
  // test asks that writing stops and gives a readable text, not at which depth.
  RValue_CopyConstruct(array->arr->ElementAt(0), &array.v);
  CDS_List* list = NewList();
  list->Add(&array);
  std::string text = Take(list->WriteText());
  CDS_List* copy = NewList();
  EXPECT_TRUE(copy->ReadText(text.c_str(), false));
  EXPECT_FALSE(debug.lines.empty());
}

// Each text is broken in one way; every read must refuse it and leave the list as it was.
TEST_F(DSTextFormTest, DamagedListTextsAreRefused) {
  // Each unit is an array of one element, so 600 arrays nest around one undefined value. The
  // counts all match the bytes, which leaves the depth as the reason to refuse.
  const std::string deep = "2F01000001000000" + Repeat("0200000001000000", 600) + "05000000";
  // FFFFFFFF is a count of -1 and FFFFFF7F is 2147483647. The name in "what" identifies the case
  // when a check fails.
  const struct {
    const char* what;
    std::string text;
    bool legacy;
  } cases[] = {
      {"empty", "", false},
      {"cut version", "2F01", false},
      {"unknown version", "2C01000000000000", false},
      {"no count", "2F010000", false},
      {"negative count", "2F010000FFFFFFFF", false},
      {"huge count", "2F010000FFFFFF7F", false},
      {"count beyond the bytes", "2F0100000200000005000000", false},
      {"cut double", "2F010000010000000000000000000000", false},
      {"odd cut", "2F0100000100000000000000000000000000F03", false},
      {"garbage inside", "2F010000010000000000000000000000ZZ00F03F", false},
      {"string beyond the bytes", "2F01000001000000010000001000000061", false},
      {"negative string length", "2F0100000100000001000000FEFFFFFF", false},
      {"huge array", "2F0100000100000002000000FFFFFF7F", false},
      {"array count beyond", "2F010000010000000200000003000000", false},
      {"too deep", deep, false},
      {"legacy record cut", "2F010000010000000000000000000000", true},
      {"x02 huge rows", "2E0100000100000002000000FFFFFF7F", false},
      {"x01 row beyond", "2D01000001000000020000000100000009000000", false},
  };
  CDS_List* list = NewList();
  Add(list, Number(42));
  // One list serves all cases, with 42 as the witness. The count is asserted before items[0] is
  // looked at, so a list that was emptied ends the test there.
  for (const auto& c : cases) {
    EXPECT_FALSE(list->ReadText(c.text.c_str(), c.legacy)) << c.what;
    ASSERT_EQ(list->count, 1) << c.what;
    EXPECT_EQ(list->items[0].real, 42.0) << c.what;
  }
  EXPECT_FALSE(list->ReadText(nullptr, false));
}

TEST_F(DSTextFormTest, DamagedTextsOfTheOtherKindsAreRefused) {
  CDS_Queue* queue = DS_FindQueue(DS_QueueCreateIndex());
  // The words after the version are end, head and capacity: the first text has end 1 with head 2,
  // the second end 3 with capacity 2.
  for (const char* text : {
           "CB000000" "01000000" "02000000" "02000000" "0500000005000000",  // head > end
           "CB000000" "03000000" "00000000" "02000000" "0500000005000000",  // end > capacity
           "CB000000" "01000000" "FFFFFFFF" "02000000" "0500000005000000",  // head < 0
           "CB000000" "00000000" "00000000" "FFFFFF7F",                     // huge capacity
           "CB000000" "0000",                                               // cut header
       }) {
    EXPECT_FALSE(queue->ReadText(text, false)) << text;
  }
  CDS_Grid* grid = DS_FindGrid(DS_GridCreateFast(1, 1));
  // Two sides of 2147483647 have a product beyond 32 bits. The last text asks for width 16777217
  // and height 0, and is refused although it needs no cells.
  for (const char* text : {"5B020000FFFFFFFF01000000", "5B02000001000000FFFFFFFF",
                           "5B020000FFFFFF7FFFFFFF7F", "5B0200000200000001000000050000000",
                           // no cells, but a side no walk over it would end
                           "5B020000FFFFFF7F00000000", "5B02000000000000FFFFFF7F",
                           "5B0200000100000100000000"}) {
    EXPECT_FALSE(grid->ReadText(text, false)) << text;
    EXPECT_EQ(grid->width, 1);
  }
  // A grid without cells of a sensible size still reads back as it was written.
  EXPECT_TRUE(grid->ReadText("5B0200000500000000000000", false));
  EXPECT_EQ(grid->width, 5);
  EXPECT_EQ(grid->height, 0);
  CDS_Priority* priority = DS_FindPriority(DS_PriorityCreateIndex());
  EXPECT_FALSE(priority->ReadText("F7010000FFFFFF7F", false));
  EXPECT_FALSE(priority->ReadText("F70100000100000005000000", false));  // a value short
  CDS_Stack* stack = DS_FindStack(DS_StackCreateFast());
  EXPECT_FALSE(stack->ReadText("67000000FFFFFFFF", false));

  CDS_Map* map = NewMap();
  for (const char* text : {
           "93010000FFFFFF7F",
           "930100000100000005000000",  // a key without its value
           "1:6B6579:3FF000000000000000",  // more than 16 digits
           "1:6B6Z79:3FF0000000000000",    // not hexadecimal
           "1:6B6579",                     // no value
           "1:6B:65:79",                   // a field too many
           "1",
       }) {
    // A refused text empties the map, so a pair is added before each one; otherwise the count of 0
    // would prove nothing.
    Value v = Number(1);
    map->Add(&v, &v);
    EXPECT_FALSE(map->ReadText(text)) << text;
    EXPECT_EQ(map->GetCount(), 0) << text;
  }
}
