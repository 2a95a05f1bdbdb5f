# cmake -DIN=source -DOUT=target -P to_crlf.cmake
# Copies a text file with every line ended by CR LF (LF or CR LF sources).
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
