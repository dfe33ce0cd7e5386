# The library exports its load hook, the host's callbacks and its own entries, and nothing else.
set(expected
    JNI_OnLoad
    Java_com_tolvaran_Facebook_FacebookConnectPlugin_nativeCallback
    Java_com_tolvaran_Facebook_FacebookPostPlugin_nativeCallback)
foreach(entry nativeInit nativeFrame nativeTouch nativeBack nativeTextEntry nativePause nativeResume)
  list(APPEND expected Java_com_tolvaran_Kelvadorestrike_KelvadoreNative_${entry})
endforeach()
foreach(callback onAdsLoaded onAdsClosed OnWebviewClosed OnWebviewClosedWithNeverSeen OnDataFeeAgreementOk
                 initJNIBridge sendChargeResultSuccess sendChargeResultFailure sendGoogleRankingResult
                 sendGoogleSigninSuccess sendGoogleSigninFailure onTapjoyInitSuccess onTapjoyInitFailure
                 onTapjoyAdWallSuccess onTapjoyAdWallFailure onTapjoyAdWallClosed onTapjoyCurrencyEarned)
  list(APPEND expected Java_com_tolvaran_Kelvadorestrike_KelvadorestrikeActivity_${callback})
endforeach()

execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported)
foreach(line ${lines})
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported:\n${exported}\nexpected:\n${expected}")
endif()
list(LENGTH exported count)
message(STATUS "${count} exports, as expected")
