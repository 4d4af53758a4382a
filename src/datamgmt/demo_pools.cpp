/*
 * Keeps the fixed word lists as single literals and cuts them at their separators into the one
 * DemoPools object that Pools() returns. The cutting happens on the first call; later calls return
 * a reference to the same object. Order inside a literal matters where two lists belong together,
 * as the provinces and the city groups do.
 */
#include "datamgmt/demo_pools.h"

#include "platform/text/text_ops.h"

namespace datamgmt {

namespace {

constexpr const char* kDepartments = "办公室、企管部、财务部、行政部、企划部、劳资部";
constexpr const char* kProvinces =
    "河北省、 山西省、 辽宁省、 江苏省、 浙江省、 福建省、 江西省、 湖北省、 湖南省、 广东省";
// Two separators nest here: "|" ends the group of a province and "、" a city within it. The groups
// follow the order of kProvinces, so the third, from 沈阳 on, belongs to 辽宁省; a province added or
// moved there needs the same change here.
constexpr const char* kCities =
    "唐山、秦皇岛、保定、 承德 、张家口 、廊坊、 衡水 、沧州 、邢台 、石家庄|大同、朔州、忻州、 太原 、阳泉、晋中、"
    "吕梁、 长治、 临汾、晋城|沈阳 、大连 、丹东 、盘锦 、葫芦岛 、铁岭、 鞍山、 阜新、 锦州 、营口|徐州市、 连云港市、"
    "淮安市、盐城市、 扬州市、 泰州市、 南通市、镇江市、常州市、无锡市|杭州市、 宁波市、 温州市 、嘉兴市 、湖州市 、"
    "绍兴市 、金华市 、衢州市 、舟山市 "
    "、台州市|福州市、厦门市、莆田市、宁德市、泉州市、漳州市、龙岩市、三明市、南平市、"
    "龙潭市|南昌、九江、赣州、吉安、萍乡、鹰潭、新余、宜春、上饶、景德镇|武汉 、黄石、 宜昌 、襄樊 、老口 、应城 、"
    "鄂州、潜江 、枣阳 、丹口|长沙市、常德市、郴州市、怀化市、邵阳市、湘潭市、益阳市、永州市、岳阳市、岚溪市|珠海市、"
    "汕头市、佛山市、韶关市、湛江市、肇庆市、江门市、茂名市、惠州市、梅州市";
constexpr const char* kIndustries = "服装、糖业、酒业、香烟、蔬菜、水果、建材、粮油、调料、电子";
constexpr const char* kBrands =
    "伊利、五粮液、雀巢、可口可乐、金龙鱼、统一、雅克、双汇、海天、雅戈尔、罗蒙、希努尔、杉杉、报喜鸟、红豆、法派、红领"
    "、"
    "庄吉、国人";
constexpr const char* kFamilyNames = "张、王、刘、罗、赵、钱、孙、李、周、武、吴、匡、谭、梦、童、阿、皮、过、齐、潘";
// Each doubled backslash is one character at run time, the same one that Split gets as separator
// for this list.
constexpr const char* kLetters = "q\\w\\e\\r\\t\\y\\u\\i\\o\\p\\a\\s\\d\\f\\g\\h\\j\\k\\l\\z\\x\\c\\v\\b\\n\\m";
// The three places of a staff name draw from these; any common characters do.
constexpr const char* kNameCharacters[3] = {
    "张、王、李、赵、刘、陈、杨、黄、周、吴、徐、孙、胡、朱、高、林、何、郭、马、罗、梁、宋、郑、谢、韩、唐、冯、于、董"
    "、萧、"
    "程、曹、袁、邓、许、傅、沈、曾、彭、吕、苏、卢、蒋、蔡、贾、丁、魏、薛、叶、阎、余、潘、杜、戴、夏、钟、汪、田、任"
    "、姜、"
    "范、方、石、姚、谭、廖、邹、熊、金、陆、郝、孔、白、崔、康、毛、邱、秦、江、史、顾、侯、邵、孟、龙、万、段、雷、钱"
    "、汤、"
    "尹、黎、易、常、武、乔、贺、赖、龚",
    "文、明、华、建、国、志、永、海、晓、小、春、秋、云、玉、金、德、宏、俊、子、思、佳、嘉、家、天、新、立、敏、静、丽"
    "、红、"
    "伟、军、平、东、林、荣、成、光、庆、兴、淑、桂、英、秀、美、雪、梅、兰、凤、芳、双、宇、学、振、少、士、世、正、长"
    "、中、"
    "大、一、冬、雨、月、日、星、阳、雅、欣、宁、安、和、顺、瑞、祥、福、寿、乐、嘉、泽、浩、博、睿、宏、昊、君、鹏、飞"
    "、亚、"
    "晨、清、洪、凯、国、向、启、克、全、海",
    "强、伟、芳、娜、敏、静、丽、勇、艳、杰、军、磊、洋、涛、明、超、秀、霞、平、刚、桂、英、华、鹏、辉、玲、燕、萍、红"
    "、斌、"
    "波、宇、浩、凯、健、俊、帆、帅、旭、宁、龙、林、欢、阳、建、亮、成、佳、琳、颖、倩、婷、雪、慧、莉、晶、妍、茜、秋"
    "、珊、"
    "莎、锦、黛、青、倩、婉、娴、瑾、颖、露、瑶、怡、婵、雁、蓓、纨、仪、荷、丹、蓉、眉、君、琴、蕊、薇、菁、梦、岚、苑"
    "、婕、"
    "馨、瑗、琰、韵、融、园、艺、咏、卿、聪、澜、纯、毓、悦、昭、冰、爽、琬、茗、羽、希、宁、欣"};

std::vector<std::string> Split(const char* text, const char* separator) { return platform::SplitText(text, separator); }

}  // namespace

const DemoPools& Pools() {
  static const DemoPools pools = [] {
    DemoPools p;
    p.departments = Split(kDepartments, "、");
    p.provinces = Split(kProvinces, "、");
    // The group is already a std::string, which the local Split does not take, so the inner cut
    // calls SplitText directly.
    for (const std::string& group : Split(kCities, "|")) p.cities.push_back(platform::SplitText(group, "、"));
    p.industries = Split(kIndustries, "、");
    p.brands = Split(kBrands, "、");
    p.familyNames = Split(kFamilyNames, "、");
    p.letters = Split(kLetters, "\\");
    for (int i = 0; i < 3; ++i) p.nameCharacters[i] = Split(kNameCharacters[i], "、");
    return p;
  }();
  return pools;
}

}  // namespace datamgmt
