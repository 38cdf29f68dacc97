#include "storage/StorageFixture.h"

#include "text/uCSVFile.h"

class CSVFileTest : public StorageTest {
protected:
  std::vector<TArrayOfString> ReadAll(const std::string& content, std::int32_t columns = 0) {
    Put(Work() + "t.csv", content);
    TCSVFile csv(columns);
    EXPECT_TRUE(csv.Open(Work() + "t.csv"));
    std::vector<TArrayOfString> records;
    TArrayOfString fields;
    while (!csv.Eof()) {
      csv.ReadRecord(fields);
      records.push_back(fields);
    }
    return records;
  }
};

TEST_F(CSVFileTest, SeparatorsQuotesAndEmptyFields) {
  using R = TArrayOfString;
  const auto records = ReadAll("a;b,c\td\r\n\"a;b\";c\n\"say \"\"hi\"\"\";x\n;;\nab\"c;d\"e;f\n");
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0], (R{"a", "b", "c", "d"}));
  EXPECT_EQ(records[1], (R{"a;b", "c"}));
  EXPECT_EQ(records[2], (R{"say \"hi\"", "x"}));
  EXPECT_EQ(records[3], (R{"", "", ""}));
  EXPECT_EQ(records[4], (R{"abc;de", "f"})); // a quote inside a field opens a quoted stretch
}

TEST_F(CSVFileTest, FixedColumnsCommentsAndByteOrderMark) {
  using R = TArrayOfString;
  const auto records = ReadAll("\xEF\xBB\xBF# comment\n\nYes;Ano;extra\nYes\n#tail\n", 2);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0], (R{"Yes", "Ano"}));
  EXPECT_EQ(records[1], (R{"Yes", ""}));
  EXPECT_EQ(records[2], (R{"", ""})); // only skipped lines were left: one empty record, then the end
}

TEST_F(CSVFileTest, ColumnMapWindows1250AndClosedReader) {
  Put(Work() + "m.csv", std::string("a;b;c\n") + "\x8A\xE1"
                                                 "ch;x\n");
  TCSVFile csv;
  csv.ColumnMap[0] = 1;
  csv.ColumnMap[1] = -1;
  csv.ColumnMap[2] = 0;
  ASSERT_TRUE(csv.Open(Work() + "m.csv"));
  TArrayOfString fields;
  csv.ReadRecord(fields);
  EXPECT_EQ(fields, (TArrayOfString{"c", "a"}));
  csv.ReadRecord(fields);
  EXPECT_EQ(fields, (TArrayOfString{"", "Šách"}));
  EXPECT_EQ(csv.RecordCount, 2);
  EXPECT_TRUE(csv.Close());
  csv.ReadRecord(fields);
  EXPECT_TRUE(fields.empty());
  EXPECT_TRUE(csv.Eof());
}

TEST_F(CSVFileTest, ManyFieldsStopAtTheMapSize) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += std::to_string(i) + ";";
  const auto records = ReadAll(line + "\n");
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].size(), 255u);
  EXPECT_EQ(records[0][254], "254");
}
