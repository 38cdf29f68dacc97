A
B
