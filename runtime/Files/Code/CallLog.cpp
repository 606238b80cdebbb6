/*
 * Holds the one sink pointer that CallLog_Record tests on each call.
 */
#include "runtime/Files/Code/CallLog.h"

CallLogSink* g_CallLogSink = nullptr;
