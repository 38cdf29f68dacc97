;Name	Date	Rating	Lot	Club	Title
Anna Alpha	1980-03-01	2100	1	North	IM
Bert Beta	1990-05-02	1900	2	South	
Carl Gamma		1800	3	North	FM
Dora Delta	2001-12-24	0	4		
