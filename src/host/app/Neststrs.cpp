#include "host/app/Neststrs.h"

namespace pds::host::Neststrs {

const TLocalString SParamNoEnough(u"表格的参数列少于脚本的尺寸数。",
    "The sheet has fewer parameter columns than the script has dimensions.");
const TLocalString SParamNoExist(u"表格中没有参数“%1”的列。",
    "The sheet has no column for the parameter \"%1\".");
const TLocalString SParamNoDuplicate(u"参数“%1”声明了不止一次。",
    "The parameter \"%1\" is declared more than once.");
const TLocalString SImportOverflow(u"套料文档已满：最多容纳 %1 个零件。",
    "The nest document is full: it takes at most %1 parts.");
const TLocalString SIllegalRemind(u"以下零件无法定义：",
    "These parts could not be defined: ");
const TLocalString SBatchImportPart(u"批量导入零件",
    "Batch import of parts");
const TLocalString SFileNameisNull(u"第 %1 行：路径是文件夹，但零件名为空。",
    "Row %1: the path is a folder but the part name is empty.");
const TLocalString SIllegalFormat(u"以下文件不是支持的图纸格式：",
    "These files are not in a supported drawing format:");
const TLocalString SLineExistErr(u"第 %1 行：",
    "Row %1: ");
const TLocalString SNullExistErr(u"零件名、数量、模板或尺寸缺失。",
    "the part name, amount, template or dimensions are missing.");
const TLocalString STemplatePathErr(u"未找到模板脚本。",
    "the template script was not found.");
const TLocalString SJsGrammarErr(u"模板脚本出错或其参数不匹配。",
    "the template script failed or its parameters do not match.");
const TLocalString SUnKnownErr(u"模板脚本没有生成图形。",
    "the template script produced no shape.");
const TLocalString SParamNoValid(u"表格的参数与模板的尺寸不匹配。",
    "The sheet's parameters do not match the template's dimensions.");

} // namespace pds::host::Neststrs
