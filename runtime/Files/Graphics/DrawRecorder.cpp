#include "runtime/Files/Graphics/DrawRecorder.h"

DrawRecordSink* g_DrawRecordSink = nullptr;
