#pragma once

// The scene-language importer.
#include "Tavrel_Parser/RVLAutoPointer.h"
#include "Tavrel_Parser/RVLImporterOptions.h"
#include "Tavrel_Parser/RVLObjectWrap.h"
#include "Tavrel_Parser/RVLParser.h"
#include "Tavrel_Parser/RVLParserExceptions.h"
#include "Tavrel_Parser/RVLParserWarnings.h"
#include "Tavrel_Parser/RVLPovArray.h"
#include "Tavrel_Parser/RVLPovTokens.h"
#include "Tavrel_Parser/RVLPovVector.h"
#include "Tavrel_Parser/RVLRandomStreams.h"
#include "Tavrel_Parser/RVLSymbolTable.h"
#include "Tavrel_Parser/RVLTextEditorFiles.h"
#include "Tavrel_Parser/RVLTokenizer.h"
