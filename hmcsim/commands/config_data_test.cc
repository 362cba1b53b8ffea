// How the console splits -i and -a configuration data into attributes and list elements.

#include "hmcsim/commands/config_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::hmcsim::commands {
namespace {

std::vector<std::string> Flatten(const std::vector<ConfigAttribute>& attributes) {
  std::vector<std::string> out;
  for (const ConfigAttribute& attribute : attributes) {
    out.push_back(attribute.name + "|" + attribute.value);
  }
  return out;
}

TEST(ConfigDataTest, SplitsAttributesAsTheConsoleDoes) {
  struct Case {
    const char* data;
    std::vector<std::string> attributes;  // name|value
  };
  for (const Case& c : {
           Case{"name=web 01,lpar_env=aixlinux", {"name|web 01", "lpar_env|aixlinux"}},
           // A quoted attribute holds commas; the quotes go.
           Case{R"(name=a,"io_slots=21010018//1,21010020//1",x=1)",
                {"name|a", "io_slots|21010018//1,21010020//1", "x|1"}},
           // Doubled quotes inside it stand for one quote, kept for the list reader.
           Case{R"("virtual_eth_adapters=""2/0/1//0/1"",""3/1/100/200,300/0/1/ETHERNET0///""")",
                {R"(virtual_eth_adapters|"2/0/1//0/1","3/1/100/200,300/0/1/ETHERNET0///")"}},
           // A quote may wrap only the value.
           Case{R"(vnic_adapters="slot_num=5:port_vlan_id=3,slot_num=6",b=2)",
                {"vnic_adapters|slot_num=5:port_vlan_id=3,slot_num=6", "b|2"}},
           // Values are raw otherwise: blanks, shell characters, "=" after the first.
           Case{"description=a $b;c&d|e`f\\g,filter=x=y",
                {"description|a $b;c&d|e`f\\g", "filter|x=y"}},
           Case{R"(description="",name="")", {"description|", "name|"}},
           // Adding to and taking from a list keep the sign with the name.
           Case{R"(io_slots+=21010018//1,"virtual_eth_adapters-=2",io_slots=x)",
                {"io_slots+|21010018//1", "virtual_eth_adapters-|2", "io_slots|x"}},
       }) {
    const auto parsed = ParseConfigData(c.data);
    ASSERT_TRUE(parsed.has_value()) << c.data << "\n" << parsed.error();
    EXPECT_EQ(Flatten(*parsed), c.attributes) << c.data;
  }
}

TEST(ConfigDataTest, RefusesMalformedData) {
  const std::string invalid(kConfigFormatInvalid);
  struct Case {
    const char* data;
    std::string message;
  };
  for (const Case& c : {
           Case{"name=a,lpar_env", invalid},
           Case{"name=a,,lpar_env=vioserver", invalid},
           Case{"name=a,", invalid},
           Case{"=a", invalid},
           Case{"na me=a", invalid},
           Case{"+=a", invalid},
           Case{"a+-=b", invalid},
           Case{R"(name=a,"io_slots=21010018//1,21010020//1)", invalid},
           Case{"", invalid},
           Case{"name=a,name=b", "HSCL3409 The attribute name was specified more than once."},
       }) {
    const auto parsed = ParseConfigData(c.data);
    ASSERT_FALSE(parsed.has_value()) << c.data;
    EXPECT_EQ(parsed.error(), c.message) << c.data;
  }
}

TEST(ConfigDataTest, SplitsListsAtCommasOutsideQuotes) {
  struct Case {
    const char* value;
    std::vector<std::string> elements;
  };
  for (const Case& c : {
           Case{"21010018//1,21010020//1", {"21010018//1", "21010020//1"}},
           Case{R"("2/0/1//0/1","3/1/100/200,300/0/1/ETHERNET0///")",
                {"2/0/1//0/1", "3/1/100/200,300/0/1/ETHERNET0///"}},
           Case{R"(5/client//vios1/21/1)", {"5/client//vios1/21/1"}},
           Case{"none", {}},
           Case{"", {}},
       }) {
    const auto elements = SplitConfigList(c.value);
    ASSERT_TRUE(elements.has_value()) << c.value;
    EXPECT_EQ(*elements, c.elements) << c.value;
  }
  for (const char* value : {R"("2/0/1//0/1)", "a,,b", "a,"}) {
    EXPECT_FALSE(SplitConfigList(value).has_value()) << value;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim::commands
